// The best run: any file reads without a crash; one that reads is a hero and a score play can
// give, within what a recording holds, and writes back as the same file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "records/run_recording.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > game::run_recording::most_bytes) return 0;  // never read past that
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto run = game::run_recording::parse(text, error);
    if (!run) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (run->role < 1 || run->role > 4 || run->score < 0) std::abort();
    if (std::size_t(std::count(run->inputs.begin(), run->inputs.end(), '\n')) > game::run_recording::most_lines)
        std::abort();
    const std::string written = run->serialize();
    const auto again = game::run_recording::parse(written, error);
    if (!again || again->serialize() != written) std::abort();
    return 0;
}
