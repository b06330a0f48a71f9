// From a change of a saved value to the end of the write that put it on disk, as a player's
// changes come: single coins with pauses between, and bursts of a coin every frame. The game
// promises 0.1 s; `goal_met` is 1 when the slowest change made it (read it on an idle machine:
// on a busy one the writer waits its turn for a core and the disk).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/settings_store.hpp"

namespace {

using clock_type = std::chrono::steady_clock;

void BM_ChangeToDisk(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("chromafall-bench-save-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    engine::settings_store store;
    store.open(dir.string());
    std::mt19937 pick(7);
    std::vector<double> ms;
    int gold = 0;
    for (auto _ : state) {
        // Half the time a lone change, half a burst of ten changes a frame (16 ms) apart.
        const int burst = pick() % 2 ? 1 : 10;
        std::vector<std::pair<std::uint64_t, clock_type::time_point>> waiting;
        // Watches the disk until `until`, taking each change's time as its snapshot lands.
        auto watch = [&](clock_type::time_point until) {
            do {
                std::erase_if(waiting, [&](const auto& w) {
                    if (!store.saved_through(w.first)) return false;
                    ms.push_back(std::chrono::duration<double, std::milli>(clock_type::now() - w.second).count());
                    return true;
                });
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            } while (clock_type::now() < until || (until == clock_type::time_point{} && !waiting.empty()));
        };
        for (int i = 0; i < burst; ++i) {
            if (i) watch(clock_type::now() + std::chrono::milliseconds(16));
            store.set_int("money", ++gold);
            waiting.emplace_back(store.change_mark(), clock_type::now());
        }
        watch({});
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 150)(pick)));
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&](double p) { return ms[std::size_t(double(ms.size() - 1) * p)]; };
    state.counters["changes"] = double(ms.size());
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["slowest_ms"] = ms.back();
    state.counters["goal_met"] = ms.back() <= 100 ? 1 : 0;
    store.flush();
    fs::remove_all(dir);
}
BENCHMARK(BM_ChangeToDisk)->Iterations(120)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
