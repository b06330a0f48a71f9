// Input scripts: any text reads without a crash; a script that reads writes back, line by
// line, as text that reads as the same script; a refusal names its line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/input_script.hpp"

namespace {

bool same(const app::script_line& a, const app::script_line& b) {
    return a.tick == b.tick && a.what == b.what && a.name == b.name && a.press == b.press && a.value == b.value &&
        a.pointer_step == b.pointer_step && a.pointer_id == b.pointer_id && a.x == b.x && a.y == b.y &&
        a.host_arg == b.host_arg;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto lines = app::parse_script(text, error);
    if (!lines) {
        if (error.rfind("line ", 0) != 0) std::abort();
        return 0;
    }
    std::string written;
    for (const auto& l : *lines) written += app::format_line(l) + "\n";
    const auto again = app::parse_script(written, error);
    if (!again || again->size() != lines->size()) std::abort();
    for (std::size_t i = 0; i < lines->size(); ++i)
        if (!same((*lines)[i], (*again)[i])) std::abort();
    return 0;
}
