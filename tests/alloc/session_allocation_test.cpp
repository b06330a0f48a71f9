// A session as a player plays it (the smart bot from the start screen, seed 2: a match, its
// death with a new best, the revive offer, a revive after the video, the match played on), every
// malloc of the main thread counted tick by tick (this program replaces the C library's
// allocation functions: the benchmarks' allocation_count.hpp). Ticks counted, never time.
//
// - a tick of the revive offer or of a death allocates nothing (its caption is written only when
//   its count changes, into the room it has), but for a few trips the first time a sound, a look
//   or a component of an object is looked up;
// - the tick a match is lost hands its history and best run to the writer's thread in a few
//   allocations, however long the match was (nothing formatted or copied line by line);
// - once the first match has been lost (the lists and the recycled memory have grown to what a
//   match needs), a running match's ticks past its first second allocate nothing but where
//   something grows to a new peak: Box2D's broad phase as a pile grows (its world is made afresh
//   each match), or a list of the match's objects at its longest yet. A few ticks in thousands,
//   each a trip or two: a tick that allocates every time something happens shows here at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "allocation_count.hpp"
#include "session_rig.hpp"

namespace {

using screen = bench::session_rig::screen;

struct tick_record {
    long allocations;
    screen before, after;  // the screen the tick found and the one it left
    int play_for;  // ticks the match had been running before it
    int round;  // game overs before it
};

std::vector<tick_record> play(int ticks, bench::session_counts& counts) {
    std::vector<tick_record> out;
    out.reserve(std::size_t(ticks));
    bench::session_rig rig("chromafall-session-allocations", 2);
    long a0 = 0;
    screen before = screen::start;
    int play_for = 0, round = 0;
    rig.thought = [&] {
        before = rig.state();
        play_for = rig.ticks_in_play();
        a0 = bench::allocations;
    };
    rig.done = [&] {
        const long allocated = bench::allocations - a0;
        out.push_back({allocated, before, rig.state(), play_for, round});
        if (before == screen::playing && rig.state() == screen::dying) ++round;
    };
    for (int i = 0; i < ticks; ++i) rig.tick();
    counts = rig.counts();
    return out;
}

TEST(SessionAllocations, TheOfferTheGameOverAndLaterPlayMakeAlmostNoTripsToTheHeap) {
    if (!bench::counting) GTEST_SKIP() << "the sanitizers count allocations their own way";
    bench::session_counts counts;
    const auto ticks = play(24000, counts);
    ASSERT_GE(counts.deaths, 1);
    ASSERT_GE(counts.revives, 1);
    ASSERT_GE(counts.new_bests, 1);

    long game_overs = 0, offer_ticks = 0, offer_allocating = 0, play_ticks = 0, play_allocating = 0;
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const tick_record& t = ticks[i];
        const auto tick = i + 1;
        if (t.before == screen::playing && t.after == screen::dying) {
            ++game_overs;
            EXPECT_LE(t.allocations, 40) << "tick " << tick << ": the game over formats or copies the run";
            continue;
        }
        const bool waiting = t.before == screen::offer || t.before == screen::dying;
        if (waiting && t.after == t.before && t.round >= 1) {
            ++offer_ticks;
            if (t.allocations) ++offer_allocating;
            EXPECT_LE(t.allocations, 4) << "tick " << tick << " of the "
                                        << (t.before == screen::offer ? "offer" : "death");
        }
        if (t.before == screen::playing && t.after == screen::playing && t.play_for > 60 && t.round >= 1) {
            ++play_ticks;
            if (t.allocations) ++play_allocating;
            EXPECT_LE(t.allocations, 8) << "tick " << tick << " of play";
        }
    }
    EXPECT_GE(game_overs, 1);
    EXPECT_GT(offer_ticks, 200) << "the death and the offer were played";
    EXPECT_LE(offer_allocating * 100, offer_ticks)
        << offer_allocating << " of " << offer_ticks << " ticks of the offer allocated";
    EXPECT_GT(play_ticks, 5000);
    EXPECT_LE(play_allocating * 500, play_ticks)
        << play_allocating << " of " << play_ticks << " ticks of play allocated";
}

}  // namespace
