// The limiter on the mix: quiet sound passes untouched, loud sound is eased under the ceiling with
// a gain that glides instead of jumping, and it lets go again afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/limiter.hpp"

namespace {

using engine::audio::limiter;

struct output {
    std::vector<std::int16_t> left;
    std::vector<double> gain;
};

// Runs `frames` frames of `signal(frame)` (the same on both sides) through a fresh limiter.
template <class F>
output run(int frames, F signal) {
    limiter lim;
    output out;
    for (int f = 0; f < frames; ++f) {
        const auto x = std::int32_t(signal(f));
        std::int16_t l = 0, r = 0;
        lim.process(x, x, l, r);
        out.left.push_back(l);
        out.gain.push_back(lim.gain());
        EXPECT_EQ(l, r);
    }
    return out;
}

double sine(int f, double hz, double amplitude) { return amplitude * std::sin(2 * 3.14159265358979 * hz * f / 44100); }

TEST(Limiter, QuietSoundComesOutExactlyAsItWentInAFewMillisecondsLate) {
    const auto out = run(44100, [](int f) { return sine(f, 440, 20000); });
    for (int f = limiter::lookahead; f < 44100; f += 97)
        ASSERT_EQ(out.left[std::size_t(f)], std::int16_t(sine(f - limiter::lookahead, 440, 20000))) << f;
    for (int f = 0; f < limiter::lookahead; ++f) ASSERT_EQ(out.left[std::size_t(f)], 0);
}

TEST(Limiter, ALoudBurstIsEasedUnderTheCeilingByAGlidingGain) {
    struct burst {
        const char* what;
        double (*signal)(int);
    };
    // Silence, then half a second at three times full scale, then quiet again.
    const burst bursts[] = {
        {"a low tone", [](int f) { return f < 4410 || f > 26460 ? sine(f, 110, 8000) : sine(f, 110, 98000); }},
        {"a bright tone", [](int f) { return f < 4410 || f > 26460 ? 0.0 : sine(f, 3100, 98000); }},
        {"a square wave", [](int f) { return f < 4410 || f > 26460 ? 0.0 : (f / 100 % 2 ? 98000.0 : -98000.0); }},
    };
    for (const auto& b : bursts) {
        SCOPED_TRACE(b.what);
        const auto out = run(88200, b.signal);
        int peak = 0;
        for (auto s : out.left) peak = std::max(peak, std::abs(int(s)));
        EXPECT_LT(peak, limiter::ceiling) << "peaks come near the ceiling, never onto it";
        EXPECT_GT(peak, limiter::ceiling * 9 / 10);
        // The gain never steps: at most one look-ahead's share of the whole way per frame.
        for (std::size_t f = 1; f < out.gain.size(); ++f)
            ASSERT_LE(std::abs(out.gain[f] - out.gain[f - 1]), 1.0 / limiter::lookahead + 1e-9) << f;
        // It came down, and it is back to unity a second after the burst.
        EXPECT_LT(*std::min_element(out.gain.begin(), out.gain.end()), 0.35);
        EXPECT_EQ(out.gain.back(), 1.0);
    }
}

TEST(Limiter, PeaksAboveTheKneeBendTowardsTheCeilingInOrder) {
    double last = 0;
    for (double p = 500; p < 200000; p += 500) {
        const double out = limiter::shaped_peak(p);
        if (p <= limiter::knee) {
            EXPECT_EQ(out, p);
        }
        EXPECT_GT(out, last) << p;  // a louder peak still comes out louder
        EXPECT_LT(out, limiter::ceiling + 1e-6);
        last = out;
    }
}

TEST(Limiter, NoRunOfEqualSamplesAtThePeakOfALoudTone) {
    // A tone whose level keeps climbing: a cutting limiter would hold each crest at the ceiling.
    const auto out = run(44100, [](int f) { return sine(f, 523, 30000 + 2.0 * f); });
    int peak = 0;
    for (auto s : out.left) peak = std::max(peak, std::abs(int(s)));
    int at_peak_run = 0;
    for (std::size_t f = 1; f < out.left.size(); ++f)
        if (std::abs(int(out.left[f])) >= peak - 1 && out.left[f] == out.left[f - 1]) ++at_peak_run;
    EXPECT_EQ(at_peak_run, 0);
    EXPECT_LE(peak, limiter::ceiling);
}

}  // namespace
