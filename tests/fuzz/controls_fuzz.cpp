// The controls file: any file reads without a crash, and what is taken is a whole scheme: every
// action has a key and a button, no key or button works two actions, and the on-screen controls
// stay on the screen at sizes and strengths they can have. A refused file gives the defaults.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/core/log.hpp"
#include "player/control_scheme.hpp"

namespace {
std::string folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log::to_stderr(false);
    folder =
        (std::filesystem::temp_directory_path() / ("chromafall-fuzz-controls-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream f(folder + "/controls.txt", std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    game::control_scheme scheme;
    scheme.open(folder, true);  // read only: nothing is copied or written back
    std::set<int> keys, pads;
    for (std::size_t i = 0; i < game::action_count; ++i) {
        const auto a = game::action(i);
        if (scheme.keys(a).empty() || scheme.pads(a).empty()) std::abort();
        for (auto k : scheme.keys(a))
            if (!keys.insert(int(k)).second) std::abort();
        for (auto p : scheme.pads(a))
            if (!pads.insert(int(p)).second) std::abort();
    }
    for (const auto& part : scheme.layout().parts) {
        if (!(part.size >= game::touch_layout::min_size && part.size <= game::touch_layout::max_size)) std::abort();
        if (!(part.alpha >= game::touch_layout::min_alpha && part.alpha <= game::touch_layout::max_alpha)) std::abort();
    }
    return 0;
}
