// Whole sessions as a player plays them: from the start screen, through the hero screen, matches
// that start, die, set new bests (kept and written), revive after a video, go through the modes,
// and CONTINUE back to the hero screen: four sessions (seeds 1 to 4) of 10 minutes of game time
// each by default, the scene's loading on the first tick left out (start-up has its own
// benchmark). Every tick's CPU time and every allocation of the main thread (malloc and all, not
// only `operator new`) are counted, the bot's thinking and the advert stand-in left out.
//
// Every session is played three times (the same seed plays the same session) and each tick's
// median CPU time taken: the heaviest of them is the heaviest tick that repeats. The floor is the
// sessions' busiest set of bodies (the tick with the most bodies) stepped by bare Box2D until it
// settles (`bench::settled_step_us`).
//
//   session_heaviest_to_most   the heaviest repeatable tick over the floor
//   session_p99_to_most        the 99th-percentile tick (CPU) over the floor
//   session_ticks_allocating   ticks with any allocation; `..._in_play` those of a running match,
//                              `..._past_first_second` those a second or more after it began to run
//
// CHROMAFALL_BENCH_SESSION_TICKS=N plays N ticks a session, CHROMAFALL_BENCH_SESSIONS=N that many
// (from seed CHROMAFALL_BENCH_FIRST_SEED on); CHROMAFALL_BENCH_TOP=K lists the K heaviest
// repeatable ticks and the K ticks past a match's first second that allocated most, with the
// screen they were on.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "allocation_count.hpp"
#include "engine/physics/reference_world.hpp"
#include "engine/physics/world.hpp"
#include "session_rig.hpp"
#include "tick_stats.hpp"

namespace {

const int session_ticks = bench::env_int("CHROMAFALL_BENCH_SESSION_TICKS", 10 * 60 * 60);
constexpr int runs = 3;
// Sessions of seeds 1 to N (each its own bot's choices and its own blocks).
const int sessions = bench::env_int("CHROMAFALL_BENCH_SESSIONS", 4);

struct session_sample {
    std::vector<double> cpu_us;
    std::vector<long> allocations;
    std::vector<char> in_play;
    std::vector<int> play_for;  // ticks since the match last started running
    std::vector<int> screen;
    std::unique_ptr<engine::reference_world> most_bodies;
    bench::session_counts counts;
    int best_score = 0;
};

session_sample play_session(std::uint64_t seed, bool keep_bodies) {
    session_sample out;
    out.cpu_us.reserve(std::size_t(session_ticks));
    out.allocations.reserve(std::size_t(session_ticks));
    out.in_play.reserve(std::size_t(session_ticks));
    out.screen.reserve(std::size_t(session_ticks));
    bench::session_rig rig("chromafall-bench-session", seed);
    double c0 = 0;
    long a0 = 0;
    int most = -1;
    // CHROMAFALL_BENCH_TRACE_TICK=N: the allocations of tick N of the first session call
    // bench_traced_allocation, for a debugger to show where they come from.
    // CHROMAFALL_BENCH_TRACE_TO=M: ticks N to M.
    static const int trace_tick = bench::env_int("CHROMAFALL_BENCH_TRACE_TICK", 0);
    static const int trace_to = bench::env_int("CHROMAFALL_BENCH_TRACE_TO", trace_tick);
    int tick = 0;
    rig.thought = [&] {
        ++tick;
        bench::tracing = keep_bodies && int(seed) == bench::env_int("CHROMAFALL_BENCH_TRACE_SEED", 1) &&
            tick >= trace_tick && tick <= trace_to;
        c0 = bench::thread_cpu_us();
        a0 = bench::allocations;
    };
    rig.done = [&] {
        bench::tracing = false;
        const long allocated = bench::allocations - a0;
        out.cpu_us.push_back(bench::thread_cpu_us() - c0);
        out.allocations.push_back(allocated);
        out.in_play.push_back(rig.in_play() ? 1 : 0);
        out.play_for.push_back(rig.ticks_in_play());
        out.screen.push_back(int(rig.state()));
    };
    rig.tick();  // the scene loads: start-up, measured by bench_startup
    out.cpu_us.clear();
    out.allocations.clear();
    out.in_play.clear();
    out.play_for.clear();
    out.screen.clear();
    for (int i = 0; i < session_ticks; ++i) {
        rig.tick();
        if (keep_bodies && rig.scene.physics().body_count() > most) {
            most = rig.scene.physics().body_count();
            out.most_bodies = std::make_unique<engine::reference_world>(rig.scene.physics());
        }
    }
    out.counts = rig.counts();
    const auto& best = game::records().best_run();
    out.best_score = best ? best->score : 0;
    return out;
}

const char* screen_name(int s) {
    static const char* names[] = {"start", "shop", "heroes", "playing", "paused", "dying", "offer", "restarting"};
    return s >= 0 && s < 8 ? names[s] : "?";
}

/// The ticks of every session, one after the other, as if one.
session_sample joined(const std::vector<session_sample>& parts) {
    session_sample all;
    int most = -1;
    for (const auto& p : parts) {
        all.cpu_us.insert(all.cpu_us.end(), p.cpu_us.begin(), p.cpu_us.end());
        all.allocations.insert(all.allocations.end(), p.allocations.begin(), p.allocations.end());
        all.in_play.insert(all.in_play.end(), p.in_play.begin(), p.in_play.end());
        all.play_for.insert(all.play_for.end(), p.play_for.begin(), p.play_for.end());
        all.screen.insert(all.screen.end(), p.screen.begin(), p.screen.end());
        if (p.most_bodies && p.most_bodies->body_count() > most) {
            most = p.most_bodies->body_count();
            all.most_bodies = std::make_unique<engine::reference_world>(*p.most_bodies);
        }
        all.counts.matches += p.counts.matches;
        all.counts.deaths += p.counts.deaths;
        all.counts.revives += p.counts.revives;
        all.counts.new_bests += p.counts.new_bests;
        all.counts.mode_changes += p.counts.mode_changes;
        all.counts.continues += p.counts.continues;
        all.best_score += p.best_score;
    }
    return all;
}

void BM_Session(benchmark::State& state) {
    for (auto _ : state) {
        // runs[r]: the r-th play of every session, joined.
        std::vector<session_sample> samples;
        for (int r = 0; r < runs; ++r) {
            std::vector<session_sample> parts;
            const int first = bench::env_int("CHROMAFALL_BENCH_FIRST_SEED", 1);
            for (int seed = first; seed < first + sessions; ++seed)
                parts.push_back(play_session(std::uint64_t(seed), r == 0));
            samples.push_back(joined(parts));
        }
        const session_sample& first = samples.front();
        std::vector<std::vector<double>> cpu;
        for (auto& s : samples) cpu.push_back(s.cpu_us);
        const auto [heaviest, heaviest_at] = bench::heaviest_median(cpu);

        const double floor = bench::settled_step_us(*first.most_bodies);
        state.counters["session_ticks"] = double(first.cpu_us.size());
        state.counters["sessions"] = sessions;
        state.counters["most_bodies"] = first.most_bodies->body_count();
        state.counters["most_bodies_first_step_us"] = bench::first_step_us(*first.most_bodies);
        state.counters["most_bodies_step_us"] = floor;
        std::vector<double> play_cpu;
        for (std::size_t i = 0; i < first.cpu_us.size(); ++i)
            if (first.in_play[i]) play_cpu.push_back(first.cpu_us[i]);
        const double median = bench::at_fraction(play_cpu, 0.5);
        const double p99 = bench::at_fraction(first.cpu_us, 0.99);
        state.counters["session_median_play_cpu_us"] = median;
        state.counters["session_p99_cpu_us"] = p99;
        state.counters["session_heaviest_repeatable_cpu_us"] = heaviest;
        state.counters["session_heaviest_repeatable_tick"] = double(heaviest_at + 2);
        state.counters["session_median_to_most"] = median / floor;
        state.counters["session_p99_to_most"] = p99 / floor;
        state.counters["session_heaviest_to_most"] = heaviest / floor;

        long total = 0, most = 0, in_play = 0, allocating = 0, allocating_in_play = 0, allocating_settled = 0;
        for (std::size_t i = 0; i < first.allocations.size(); ++i) {
            const long a = first.allocations[i];
            total += a;
            most = std::max(most, a);
            if (a > 0) ++allocating;
            if (first.in_play[i]) {
                in_play += a;
                if (a > 0) ++allocating_in_play;
                if (a > 0 && first.play_for[i] > 60) ++allocating_settled;
            }
        }
        state.counters["session_allocations"] = double(total);
        state.counters["session_allocations_in_play"] = double(in_play);
        state.counters["session_allocs_max"] = double(most);
        state.counters["session_ticks_allocating"] = double(allocating);
        state.counters["session_ticks_allocating_in_play"] = double(allocating_in_play);
        state.counters["session_ticks_allocating_past_first_second"] = double(allocating_settled);
        state.counters["session_ticks_in_play"] =
            double(std::count(first.in_play.begin(), first.in_play.end(), char(1)));

        const auto& c = first.counts;
        state.counters["matches"] = c.matches;
        state.counters["deaths"] = c.deaths;
        state.counters["revives"] = c.revives;
        state.counters["new_bests"] = c.new_bests;
        state.counters["mode_changes"] = c.mode_changes;
        state.counters["continues"] = c.continues;
        state.counters["best_scores"] = first.best_score;
        int alike = 0;
        for (auto& s : samples) alike += s.best_score == first.best_score && s.counts.deaths == c.deaths;
        state.counters["runs_alike"] = alike;

        if (const int top = bench::env_int("CHROMAFALL_BENCH_TOP", 0); top > 0) {
            std::vector<std::pair<double, std::size_t>> by_cpu;
            std::vector<std::pair<long, std::size_t>> by_allocs;
            for (std::size_t i = 0; i < first.cpu_us.size(); ++i) {
                double m[runs];
                for (int r = 0; r < runs; ++r) m[r] = samples[std::size_t(r)].cpu_us[i];
                std::sort(m, m + runs);
                by_cpu.push_back({m[runs / 2], i});
                if (first.allocations[i] && first.play_for[i] > 60) by_allocs.push_back({first.allocations[i], i});
            }
            std::sort(by_cpu.rbegin(), by_cpu.rend());
            std::sort(by_allocs.rbegin(), by_allocs.rend());
            for (int k = 0; k < top && k < int(by_cpu.size()); ++k) {
                const auto [us, i] = by_cpu[std::size_t(k)];
                std::fprintf(stderr, "heavy tick %zu (%s): %.1f us\n", i + 2, screen_name(first.screen[i]), us);
            }
            for (int k = 0; k < top && k < int(by_allocs.size()); ++k) {
                const auto [n, i] = by_allocs[std::size_t(k)];
                std::fprintf(stderr, "allocating tick %zu (%s): %ld\n", i + 2, screen_name(first.screen[i]), n);
            }
        }
    }
}

}  // namespace

BENCHMARK(BM_Session)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
