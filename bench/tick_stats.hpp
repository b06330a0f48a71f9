#pragma once
// What the whole-game benchmarks share: a thread's CPU clock, fractions of a sorted sample, and
// the floor every tick is held against, bare Box2D stepping a copy of the game's bodies.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "engine/physics/reference_world.hpp"

namespace bench {

/// CPU time of this thread, µs.
inline double thread_cpu_us() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

template <class T>
T at_fraction(std::vector<T> v, double f) {
    if (v.empty()) return T{};
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(double(v.size()) * f))];
}

inline int env_int(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

/// The median of one 1/60 s step of fresh copies of `bodies`, each with its contacts found first
/// (as the live world had them), in µs of wall clock.
inline double first_step_us(const engine::reference_world& bodies) {
    std::vector<double> us;
    for (int i = 0; i < 31; ++i) {
        engine::reference_world copy(bodies);
        copy.prepare_contacts();
        const auto t0 = std::chrono::steady_clock::now();
        copy.step();
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        benchmark::DoNotOptimize(copy.contact_count());
    }
    return at_fraction(us, 0.5);
}

/// The median step of copies of `bodies` stepped on until they settle: ten steps left out, then
/// twenty timed, each on its own (µs of wall clock), before a pile at rest would fall asleep. A
/// pile just copied steps cheaper than the same pile once its contacts have formed and its warm
/// starts carry over, so this is the floor the game's ticks are held against.
inline double settled_step_us(const engine::reference_world& bodies) {
    std::vector<double> us;
    for (int copy_n = 0; copy_n < 15; ++copy_n) {
        engine::reference_world copy(bodies);
        copy.prepare_contacts();
        for (int i = 0; i < 10; ++i) copy.step();
        for (int i = 0; i < 20; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            copy.step();
            us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        }
        benchmark::DoNotOptimize(copy.contact_count());
    }
    return at_fraction(us, 0.5);
}

/// Each tick's median over several runs of the same ticks: the cost the game itself repeats, not
/// another process's turn. The heaviest of them, with its index.
inline std::pair<double, std::size_t> heaviest_median(const std::vector<std::vector<double>>& runs) {
    double heaviest = 0;
    std::size_t at = 0;
    std::size_t n = runs.front().size();
    for (const auto& r : runs) n = std::min(n, r.size());
    std::vector<double> one(runs.size());
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t r = 0; r < runs.size(); ++r) one[r] = runs[r][i];
        std::nth_element(one.begin(), one.begin() + std::ptrdiff_t(one.size() / 2), one.end());
        if (one[one.size() / 2] > heaviest) {
            heaviest = one[one.size() / 2];
            at = i;
        }
    }
    return {heaviest, at};
}

}  // namespace bench
