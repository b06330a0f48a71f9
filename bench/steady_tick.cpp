// A match with nothing happening: a standing character on a still board, no spawns. Counts the
// heap allocations and the CPU time of each tick once it has settled (a steady tick that
// creates nothing should allocate nothing).
#include <benchmark/benchmark.h>

#include <string>

#include "allocation_count.hpp"
#include "content/main_scene.hpp"
#include "director/board.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/frame_step.hpp"
#include "engine/ui/ui_system.hpp"
#include "headless_game.hpp"

namespace {

void BM_SteadyTick(benchmark::State& state) {
    open_headless_game("chromafall-bench-steady");
    std::string error;
    const auto layout = game::parse_board("spawning off\nRGBYRGBYRGBY\nGBYRGBYRGBYR\n", error);
    engine::seed_random(3);
    engine::scene s;
    s.load([&] {
        content::build_main_scene(s);
        content::quick_play(s, 1, &*layout);
    });
    engine::ui_system ui;
    // Past the opening count and every start-up effect.
    for (int i = 0; i < 600; ++i) engine::step_tick(s, ui);
    const long before = bench::allocations;
    long ticks = 0;
    for (auto _ : state) {
        engine::step_tick(s, ui);
        ++ticks;
    }
    state.counters["allocations_per_tick"] = double(bench::allocations - before) / double(ticks);
    state.counters["objects"] = double(s.object_count());
    engine::audio::close();
}

}  // namespace

BENCHMARK(BM_SteadyTick)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
