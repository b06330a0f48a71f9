// A match with nothing happening: a standing character on a still board, no spawns. Counts the
// heap allocations and the CPU time of each tick once it has settled (a steady tick that
// creates nothing should allocate nothing).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "content/main_scene.hpp"
#include "director/board.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/ui_system.hpp"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

void BM_SteadyTick(benchmark::State& state) {
    engine::log::to_stderr(false);
    const auto dir = std::filesystem::temp_directory_path() / "chromafall-bench-steady";
    std::filesystem::create_directories(dir);
    engine::settings().open(dir.string());
    engine::audio::open_silent();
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
    for (int i = 0; i < 600; ++i) {
        ui.process_input(s);
        s.tick();
    }
    const long before = allocations;
    long ticks = 0;
    for (auto _ : state) {
        ui.process_input(s);
        s.tick();
        ++ticks;
    }
    state.counters["allocations_per_tick"] = double(allocations - before) / double(ticks);
    state.counters["objects"] = double(s.object_count());
    engine::audio::close();
}

}  // namespace

BENCHMARK(BM_SteadyTick)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
