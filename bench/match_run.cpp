// A headless match of 10 minutes of game time through the real content, played by the smart bot
// (kept alive, so the whole run is a busy match): CPU seconds, ticks per second, the heaviest,
// 99th-percentile and median ticks (wall clock; the heaviest also in CPU time) and the heap
// allocations of each tick, the bot's thinking left out of both.
//
// The floor they are compared with: the bodies of the match, copied from the physics world right
// after the heaviest tick (by CPU time: the wall clock's heaviest on a busy machine is most often
// another process's turn), stepped by bare Box2D with nothing of the game around them. The ratios
// say how far a tick of the game is from the physics it cannot do without. Which tick is the
// heaviest changes from run to run, and with it the size of that set; the set of the tick with the
// most bodies in the world is stepped too, until it settles, as a floor that stays put, and every
// tick figure is given as a ratio to it (`..._to_most`; `most_bodies_first_step_us` is the first
// step of fresh copies of it, cheaper while their contacts form).
//
// A single run's heaviest tick is most often another process's turn on a busy machine, so the
// same seed is played again a few more times and each tick's CPU time taken as its median over
// the runs: the heaviest of those medians is the heaviest tick that repeats, the one the game
// itself makes heavy (`heaviest_repeatable_...`, with the tick it was).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <ctime>
#include <vector>

#include "allocation_count.hpp"
#include "tick_stats.hpp"
#include "app/bot.hpp"
#include "content/main_scene.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input_state.hpp"
#include "engine/physics/reference_world.hpp"
#include "engine/ui/frame_step.hpp"
#include "engine/ui/ui_system.hpp"
#include "headless_game.hpp"
#include "player/player_move.hpp"
#include "progress/data_controller.hpp"

namespace {

using clock_type = std::chrono::steady_clock;

double cpu_seconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

using bench::at_fraction;
using bench::env_int;
using bench::thread_cpu_us;
double bare_step_us(const engine::reference_world& bodies) { return bench::first_step_us(bodies); }

// For looking into single ticks: CHROMAFALL_BENCH_TICKS=N plays only the first N ticks, once
// (two such runs under callgrind, N - 1 and N, tell what tick N costs), and
// CHROMAFALL_BENCH_TOP=K prints the K heaviest repeatable ticks with their median CPU time.
const int ticks = env_int("CHROMAFALL_BENCH_TICKS", 10 * 60 * 60);
constexpr int repeat_runs = 4;  // played after the measured run, for the heaviest that repeats

/// The measured match: seed 11, the knight from quick play, the smart bot. The character is kept
/// alive so the whole 10 minutes are a running match (a power-up's invulnerability ending would
/// clear the flag: it is set again every tick).
struct bot_match {
    engine::scene s;
    engine::handle<game::player_move> keep_alive;
    std::unique_ptr<app::bot> bot;
    engine::ui_system ui;

    bot_match() {
        s.load([&] {
            content::build_main_scene(s);
            content::quick_play(s, 1);
        });
        s.tick();
        auto* player = s.find("player");
        keep_alive = engine::handle_of(player ? player->get_component<game::player_move>() : nullptr);
        bot = app::make_bot("smart");
    }
    /// The bot's turn before a tick.
    void think(engine::input_state& in) {
        if (auto* p = keep_alive.get()) p->GOD_bool = true;
        bot->think(s, ui, in);
    }
    double score() const {
        auto* keeper = s.find("data_controller");
        return keeper ? double(keeper->get_component<game::data_controller>()->score) : 0;
    }
};

/// The same match again (same seed, same bot): each tick's CPU time in µs, the bot's apart, and
/// the score it ended with.
std::vector<double> replay_cpu(double& score) {
    engine::seed_random(11);
    bot_match m;
    std::vector<double> cpu;
    cpu.reserve(ticks);
    double c0 = 0;
    engine::tick_hooks hooks;
    hooks.feed = [&](engine::input_state& in) {
        m.think(in);
        c0 = thread_cpu_us();
    };
    for (int i = 0; i < ticks; ++i) {
        engine::step_tick(m.s, m.ui, hooks);
        cpu.push_back(thread_cpu_us() - c0);
    }
    score = m.score();
    return cpu;
}

void BM_TenMinuteMatch(benchmark::State& state) {
    open_headless_game("chromafall-bench-save");
    for (auto _ : state) {
        engine::seed_random(11);
        bot_match m;
        engine::scene& s = m.s;
        std::vector<double> tick_us, tick_cpu_us;
        std::vector<long> tick_allocations;
        tick_us.reserve(ticks);
        tick_cpu_us.reserve(ticks);
        tick_allocations.reserve(ticks);
        std::unique_ptr<engine::reference_world> heaviest_bodies, most_bodies;
        double heaviest_cpu = -1;
        int body_count = -1;
        const double cpu0 = cpu_seconds();
        double bot_seconds = 0;
        // The bot's thinking is timed apart: it is not part of the game's tick.
        clock_type::time_point t0;
        double c0 = 0;
        long a0 = 0;
        engine::tick_hooks hooks;
        hooks.feed = [&](engine::input_state& in) {
            const auto b0 = clock_type::now();
            m.think(in);
            t0 = clock_type::now();
            c0 = thread_cpu_us();
            a0 = bench::allocations;
            bot_seconds += std::chrono::duration<double>(t0 - b0).count();
        };
        for (int i = 0; i < ticks; ++i) {
            engine::step_tick(s, m.ui, hooks);
            const long allocated = bench::allocations - a0;
            const double cpu = thread_cpu_us() - c0;
            const double wall = std::chrono::duration<double, std::micro>(clock_type::now() - t0).count();
            tick_allocations.push_back(allocated);
            tick_cpu_us.push_back(cpu);
            tick_us.push_back(wall);
            if (cpu > heaviest_cpu) {
                heaviest_cpu = cpu;
                heaviest_bodies = std::make_unique<engine::reference_world>(s.physics());
            }
            if (s.physics().body_count() > body_count) {
                body_count = s.physics().body_count();
                most_bodies = std::make_unique<engine::reference_world>(s.physics());
            }
        }
        const double cpu = cpu_seconds() - cpu0;
        state.counters["bot_s"] = bot_seconds;
        state.counters["cpu_s"] = cpu;
        state.counters["ticks_per_s"] = ticks / cpu;
        const double median = at_fraction(tick_us, 0.5);
        const double p99 = at_fraction(tick_us, 0.99);
        const double heaviest = at_fraction(tick_us, 1.0);
        const double bare = bare_step_us(*heaviest_bodies);
        state.counters["median_tick_us"] = median;
        state.counters["p99_tick_us"] = p99;
        state.counters["heaviest_tick_us"] = heaviest;
        state.counters["heaviest_tick_cpu_us"] = heaviest_cpu;
        state.counters["bare_box2d_step_us"] = bare;
        state.counters["bare_box2d_bodies"] = heaviest_bodies->body_count();
        state.counters["most_bodies"] = most_bodies->body_count();
        state.counters["most_bodies_first_step_us"] = bare_step_us(*most_bodies);
        const double most = bench::settled_step_us(*most_bodies);
        state.counters["most_bodies_step_us"] = most;
        state.counters["heaviest_cpu_to_most"] = heaviest_cpu / most;
        state.counters["p99_to_most"] = p99 / most;
        state.counters["median_to_most"] = median / most;
        state.counters["heaviest_ratio"] = heaviest / bare;
        state.counters["heaviest_cpu_ratio"] = heaviest_cpu / bare;
        state.counters["p99_ratio"] = p99 / bare;
        state.counters["median_ratio"] = median / bare;
        double total_allocations = 0;
        for (long a : tick_allocations) total_allocations += double(a);
        state.counters["allocs_mean"] = total_allocations / ticks;
        state.counters["allocs_p99"] = double(at_fraction(tick_allocations, 0.99));
        state.counters["allocs_max"] = double(at_fraction(tick_allocations, 1.0));
        state.counters["ticks_allocating"] =
            double(std::count_if(tick_allocations.begin(), tick_allocations.end(), [](long a) { return a > 0; }));
        state.counters["objects_at_end"] = double(s.object_count());
        auto* mover = s.find("player") ? s.find("player")->get_component<game::player_move>() : nullptr;
        state.counters["alive_at_end"] = mover && mover->is_live ? 1 : 0;
        const double score = m.score();
        state.counters["score"] = score;

        // The heaviest tick that repeats: each tick's median CPU time over this run and the
        // replays (a replay that played otherwise is counted, so a broken one shows).
        std::vector<std::vector<double>> runs{tick_cpu_us};
        int alike = 1;
        const int replays = std::getenv("CHROMAFALL_BENCH_TICKS") ? 0 : repeat_runs;
        for (int r = 0; r < replays; ++r) {
            double replay_score = 0;
            runs.push_back(replay_cpu(replay_score));
            if (replay_score == score) ++alike;
        }
        double repeatable = 0;
        int repeatable_tick = 0;
        std::vector<double> one(runs.size());
        std::vector<std::pair<double, int>> medians;
        for (int i = 0; i < ticks; ++i) {
            for (std::size_t r = 0; r < runs.size(); ++r) one[r] = runs[r][std::size_t(i)];
            std::nth_element(one.begin(), one.begin() + std::ptrdiff_t(one.size() / 2), one.end());
            const int tick = i + 1;  // the first tick of the match is the one run above
            medians.push_back({one[one.size() / 2], tick});
            if (one[one.size() / 2] > repeatable) {
                repeatable = one[one.size() / 2];
                repeatable_tick = tick;
            }
        }
        if (const int top = env_int("CHROMAFALL_BENCH_TOP", 0); top > 0) {
            std::sort(medians.rbegin(), medians.rend());
            for (int k = 0; k < top && k < int(medians.size()); ++k)
                std::fprintf(stderr, "tick %d: %.1f us\n", medians[std::size_t(k)].second,
                             medians[std::size_t(k)].first);
        }
        state.counters["runs_alike"] = alike;
        state.counters["heaviest_repeatable_cpu_us"] = repeatable;
        state.counters["heaviest_repeatable_tick"] = repeatable_tick;
        state.counters["heaviest_repeatable_to_most"] = repeatable / most;
    }
    engine::audio::close();
}

}  // namespace

BENCHMARK(BM_TenMinuteMatch)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
