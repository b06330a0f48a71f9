#include "app/run.hpp"

#include <cstdio>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"

namespace app {

int main_entry(int, char**) {
    engine::scene s;
    for (int i = 0; i < 60; ++i) s.tick();
    engine::log::print("ran ", s.clock().tick, " ticks");
    return 0;
}

}  // namespace app
