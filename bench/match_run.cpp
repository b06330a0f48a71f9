// A headless match of 10 minutes of game time through the real content, played by the smart bot
// (kept alive, so the whole run is a busy match): CPU seconds, ticks per second and the heaviest
// tick seen (wall clock, with the median and the 99th percentile, and in CPU time).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <time.h>
#include <vector>

#include "app/bot.hpp"
#include "content/main_scene.hpp"
#include "engine/ui/frame_step.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input_state.hpp"
#include "player/player_move.hpp"
#include "progress/data_controller.hpp"
#include "headless_game.hpp"

namespace {

double cpu_seconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

/// CPU time of this thread: a tick waiting on the disk (a saved value) costs no CPU.
double thread_cpu_us() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

void BM_TenMinuteMatch(benchmark::State& state) {
    open_headless_game("chromafall-bench-save");
    constexpr int ticks = 10 * 60 * 60;
    for (auto _ : state) {
        engine::seed_random(11);
        engine::scene s;
        s.load([&] {
            content::build_main_scene(s);
            content::quick_play(s, 1);
        });
        s.tick();
        // The character is kept alive so the whole 10 minutes are a running match (a power-up's
        // invulnerability ending would clear the flag: it is set again every tick).
        auto* player = s.find("player");
        auto keep_alive = engine::handle_of(player ? player->get_component<game::player_move>() : nullptr);
        auto player_bot = app::make_bot("smart");
        engine::ui_system ui;
        std::vector<double> tick_us, tick_cpu_us;
        tick_us.reserve(ticks);
        tick_cpu_us.reserve(ticks);
        const double cpu0 = cpu_seconds();
        double bot_seconds = 0;
        // The bot's thinking is timed apart: it is not part of the game's tick.
        std::chrono::steady_clock::time_point t0;
        double c0 = 0;
        engine::tick_hooks hooks;
        hooks.feed = [&](engine::input_state& in) {
            const auto b0 = std::chrono::steady_clock::now();
            if (auto* p = keep_alive.get()) p->GOD_bool = true;
            player_bot->think(s, ui, in);
            t0 = std::chrono::steady_clock::now();
            c0 = thread_cpu_us();
            bot_seconds += std::chrono::duration<double>(t0 - b0).count();
        };
        for (int i = 0; i < ticks; ++i) {
            engine::step_tick(s, ui, hooks);
            tick_cpu_us.push_back(thread_cpu_us() - c0);
            tick_us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        }
        const double cpu = cpu_seconds() - cpu0;
        state.counters["bot_s"] = bot_seconds;
        state.counters["cpu_s"] = cpu;
        state.counters["ticks_per_s"] = ticks / cpu;
        std::sort(tick_us.begin(), tick_us.end());
        state.counters["median_tick_us"] = tick_us[tick_us.size() / 2];
        state.counters["p99_tick_us"] = tick_us[tick_us.size() * 99 / 100];
        state.counters["heaviest_tick_us"] = tick_us.back();
        std::sort(tick_cpu_us.begin(), tick_cpu_us.end());
        state.counters["heaviest_tick_cpu_us"] = tick_cpu_us.back();
        state.counters["objects_at_end"] = double(s.object_count());
        auto* mover = s.find("player") ? s.find("player")->get_component<game::player_move>() : nullptr;
        state.counters["alive_at_end"] = mover && mover->is_live ? 1 : 0;
        auto* keeper = s.find("data_controller");
        state.counters["score"] = keeper ? double(keeper->get_component<game::data_controller>()->score) : 0;
    }
    engine::audio::close();
}

}  // namespace

BENCHMARK(BM_TenMinuteMatch)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
