// The command line: any words (one per NUL-separated piece of the input) are either options
// or a refusal with a message; nothing throws past the parser.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/options.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    std::string word;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(word);
            word.clear();
        } else {
            word += char(data[i]);
        }
    }
    if (size) args.push_back(word);
    std::string error;
    const auto o = app::parse_options(args, error);
    if (!o && error.empty()) std::abort();
    if (o && !o->help) {
        if (o->quick_play < 0 || o->quick_play > 4 || o->fps < 0 || o->fps > 1000) std::abort();
        if (o->seconds && !(*o->seconds > 0)) std::abort();
        for (std::size_t i = 1; i < o->screenshot_ticks.size(); ++i)
            if (o->screenshot_ticks[i] <= o->screenshot_ticks[i - 1]) std::abort();
    }
    return 0;
}
