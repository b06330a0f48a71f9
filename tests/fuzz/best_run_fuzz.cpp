// The best run: any file reads without a crash; one that reads is a hero and a score play can
// give, within what a recording holds, and writes back as the same file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/store/settings_format.hpp"
#include "records/run_recording.hpp"

namespace {

// The input as a whole file: its own end line (or, without one, the whole input) sealed with
// the check it should have, so that a mutated input reaches the lines after the check rather
// than stopping at it.
std::string sealed(std::string_view text) {
    std::string body(text);
    const std::size_t end_at = body.rfind("end #");
    if (end_at != std::string::npos && (end_at == 0 || body[end_at - 1] == '\n')) body.resize(end_at);
    if (!body.empty() && body.back() != '\n') body += '\n';
    char end[24];
    std::snprintf(end, sizeof end, "end #%08x\n", unsigned(engine::settings_format::crc32(body)));
    return body + end;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > game::run_recording::most_bytes - 14) return 0;  // never read past that, sealed
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    std::string error;
    // As it came (the end line and its check are input too), then sealed.
    if (!game::run_recording::parse(raw, error) && error.empty()) std::abort();
    const std::string text = sealed(raw);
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
