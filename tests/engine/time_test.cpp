/*
 * Runs scenes one tick at a time and checks on which tick coroutine waits and named repeating
 * timers continue. The component types record their progress as steps, tick numbers or call
 * counts; a test starts a sequence or timer, advances a counted number of ticks and compares the
 * record. Ticks are numbered from 0 and sixty of them make one second, so the n-th tick carries
 * the number n - 1. The frame pacer, the random streams and the log's time prefix are tested on
 * their own, without a scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"

using namespace engine;

namespace {

struct seq_owner : component {
    std::vector<std::string> steps;
    std::uint64_t resumed_tick = 0;

    sequence wait_one_second() {
        steps.push_back("first");
        co_await seconds(1);
        resumed_tick = owner_scene().clock().tick;
        steps.push_back("after");
    }
    sequence frames(int n) {
        for (int i = 0; i < n; ++i) {
            steps.push_back("frame" + std::to_string(i));
            co_await next_frame();
        }
    }
    sequence throws_later() {
        co_await next_frame();
        throw std::runtime_error("sequence failed");
    }
    // Stopping the sequence from inside its own body doesn't cut the body short: it runs on to the
    // next co_await, so "b" is still recorded, and is not resumed after that.
    sequence stops_itself() {
        steps.push_back("a");
        co_await next_frame();
        stop_sequence("self");
        steps.push_back("b");
        co_await next_frame();
        steps.push_back("never");
    }
};

struct timed : component {
    int calls = 0;
    std::vector<std::uint64_t> ticks;
    void awake() override {
        // invoke_repeating and cancel_invoke find the callback by this string, so it has to be
        // exposed before a test schedules it.
        expose("Create_cube", [this] {
            ++calls;
            ticks.push_back(owner_scene().clock().tick);
        });
    }
};

}  // namespace

TEST(TimedSequence, FirstStepRunsInsideStart) {
    scene s;
    auto& o = s.create("o").add_component<seq_owner>();
    o.start_sequence(o.wait_one_second(), "wait");
    EXPECT_EQ(o.steps, std::vector<std::string>{"first"});
}

TEST(TimedSequence, OneSecondResumesOnExactlyTheSixtiethTick) {
    scene s;
    auto& o = s.create("o").add_component<seq_owner>();
    o.start_sequence(o.wait_one_second(), "wait");
    // These ticks carry the numbers 0 to 58, one short of a full second, so the wait must still be
    // pending.
    for (int i = 0; i < 59; ++i) s.tick();
    EXPECT_EQ(o.steps.size(), 1u);
    s.tick();
    ASSERT_EQ(o.steps.size(), 2u);
    EXPECT_EQ(o.resumed_tick, 59u);  // the 60th tick (ticks count from 0)
}

TEST(TimedSequence, TimeScaleZeroFreezesWaitsButNotFrames) {
    scene s;
    auto& o = s.create("o").add_component<seq_owner>();
    o.start_sequence(o.wait_one_second(), "wait");
    s.set_time_scale(0);
    for (int i = 0; i < 600; ++i) s.tick();
    EXPECT_EQ(o.steps.size(), 1u);
    auto& f = s.create("f").add_component<seq_owner>();
    // frame0 is recorded inside start_sequence, and the two ticks below add frame1 and frame2
    // although game time stands still.
    f.start_sequence(f.frames(3));
    s.tick();
    s.tick();
    EXPECT_EQ(f.steps.size(), 3u);
    s.set_time_scale(1);
    // The 600 frozen ticks counted for nothing, so the wait still needs its full 60 ticks.
    for (int i = 0; i < 60; ++i) s.tick();
    EXPECT_EQ(o.steps.size(), 2u);
}

TEST(TimedSequence, StopByNameStopAllAndWithTheObject) {
    scene s;
    auto& o = s.create("o").add_component<seq_owner>();
    o.start_sequence(o.frames(100), "a");
    o.start_sequence(o.frames(100), "b");
    EXPECT_TRUE(o.is_sequence_running("a"));
    o.stop_sequence("a");
    EXPECT_FALSE(o.is_sequence_running("a"));
    EXPECT_TRUE(o.is_sequence_running("b"));
    o.stop_all_sequences();
    EXPECT_FALSE(o.is_sequence_running("b"));

    auto& d = s.create("deact").add_component<seq_owner>();
    d.start_sequence(d.frames(100), "x");
    // Deactivating the object ends the sequence instead of pausing it: after reactivation a tick
    // adds no step.
    d.object().set_active(false);
    EXPECT_FALSE(d.is_sequence_running("x"));
    d.object().set_active(true);
    const auto before = d.steps.size();
    s.tick();
    EXPECT_EQ(d.steps.size(), before);

    auto& g = s.create("gone").add_component<seq_owner>();
    g.start_sequence(g.frames(100), "y");
    g.object().destroy();
    s.tick();
    s.tick();  // nothing may resume into the destroyed owner
}

TEST(TimedSequence, StoppingItselfAndThrowingAreSafe) {
    scene s;
    auto& o = s.create("o").add_component<seq_owner>();
    o.start_sequence(o.stops_itself(), "self");
    s.tick();
    s.tick();
    EXPECT_EQ(o.steps, (std::vector<std::string>{"a", "b"}));
    // The capture has to exist before the tick that throws, because the exception is reported
    // through the log and does not leave s.tick().
    log_capture cap;
    o.start_sequence(o.throws_later(), "bad");
    s.tick();
    EXPECT_TRUE(cap.contains("sequence failed"));
    EXPECT_TRUE(cap.contains("o"));
    EXPECT_FALSE(o.is_sequence_running("bad"));
}

TEST(RepeatingTimer, FirstDelayThenRateUntilCancelled) {
    scene s;
    auto& t = s.create("director").add_component<timed>();
    t.invoke_repeating("Create_cube", 5, 1);
    // 420 ticks are numbered 0 to 419. The first call comes at 5 * 60 - 1 = 299, and the third
    // falls on the last tick of the loop.
    for (int i = 0; i < 60 * 7; ++i) s.tick();
    // 5 s, 6 s, 7 s.
    EXPECT_EQ(t.ticks, (std::vector<std::uint64_t>{299, 359, 419}));
    t.cancel_invoke("Create_cube");
    for (int i = 0; i < 120; ++i) s.tick();
    EXPECT_EQ(t.calls, 3);
}

TEST(RepeatingTimer, FrozenAtTimeScaleZeroAndGoneWithOwner) {
    scene s;
    auto& t = s.create("d").add_component<timed>();
    t.invoke_repeating("Create_cube", 0.5, 0.5);
    s.set_time_scale(0);
    for (int i = 0; i < 300; ++i) s.tick();
    EXPECT_EQ(t.calls, 0);
    s.set_time_scale(1);
    // The timer is still scheduled here with time running again. t must not be read after the next
    // tick, since the component is gone by then.
    t.object().destroy();
    for (int i = 0; i < 300; ++i) s.tick();
}

TEST(FramePacer, CapsTicksPerFrameAndKeepsPace) {
    frame_pacer p(5);
    EXPECT_EQ(p.ticks_due(1.0 / 60), 1);
    EXPECT_EQ(p.ticks_due(1.0 / 144), 0);
    EXPECT_EQ(p.ticks_due(1.0 / 144), 0);
    EXPECT_EQ(p.ticks_due(1.0 / 144), 1);  // 3/144 s is past one tick
    // Two seconds would be 120 ticks; 5 run and the backlog is discarded, so the following
    // zero-length frame owes nothing.
    EXPECT_EQ(p.ticks_due(2.0), 5);  // a long stall runs at most the cap
    EXPECT_EQ(p.ticks_due(0), 0);  // and drops the rest
    int total = 0;
    // Thirty frames of 1/30 s make one second. Only the sum is checked, so rounding may shift a
    // tick between neighbouring frames.
    for (int i = 0; i < 30; ++i) total += p.ticks_due(1.0 / 30);
    EXPECT_EQ(total, 60);
}

TEST(Random, BoundsOfIntegerAndRealDraws) {
    random_stream r(42);
    bool saw_lo = false, saw_hi_minus_one = false;
    for (int i = 0; i < 10000; ++i) {
        // The integer upper bound is exclusive, while the real draw below may reach its upper
        // bound.
        const int v = r.range(0, 12);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 12);
        saw_lo |= v == 0;
        saw_hi_minus_one |= v == 11;
        const float f = r.range(0.f, 1.f);
        ASSERT_GE(f, 0.f);
        ASSERT_LE(f, 1.f);
    }
    EXPECT_TRUE(saw_lo && saw_hi_minus_one);
    EXPECT_EQ(r.range(3, 3), 3);
    random_stream a(7), b(7);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.next_u64(), b.next_u64());
    // The first run draws from the rule stream before any effect draw, the second after two of
    // them. Equal results show that the streams don't share state.
    seed_random(9);
    const int first_rule = game_random().range(0, 1000);
    effect_random().range(0, 1000);  // effects never shift the rule stream
    seed_random(9);
    effect_random().range(0, 1000);
    effect_random().range(0, 1000);
    EXPECT_EQ(game_random().range(0, 1000), first_rule);
}

TEST(Log, TimePrefixAndCapture) {
    log_capture cap;
    log::set_time_source([] { return std::pair<unsigned long long, double>{120, 2.0}; });
    log::set_time_prefix(true);
    log::line("mode Normal");
    log::set_time_prefix(false);
    log::line("游戏结束");
    ASSERT_EQ(cap.lines().size(), 2u);
    EXPECT_EQ(cap.lines()[0], "[tick 120 t=2.000] mode Normal");
    EXPECT_EQ(cap.lines()[1], "游戏结束");
    // The time source belongs to the log and not to this test, so it is removed before other tests
    // write lines.
    log::set_time_source({});
}

TEST(TimedSequence, SceneLoadedInsideTheFirstTickResumesOnTheNext) {
    struct loader : component {
        std::vector<std::uint64_t> ticks;
        sequence two_frames() {
            ticks.push_back(owner_scene().clock().tick);
            co_await next_frame();
            ticks.push_back(owner_scene().clock().tick);
            co_await next_frame();
            ticks.push_back(owner_scene().clock().tick);
        }
        void awake() override { start_sequence(two_frames()); }
    };
    scene s;
    loader* l = nullptr;
    // l is captured by reference because the load callback may run later than this call. The
    // sequence starts during tick 0, and its first next_frame must wait for tick 1; resuming
    // within the same tick would record 0 twice.
    s.load([&] { l = &s.create("Managers").add_component<loader>(); });
    for (int i = 0; i < 4; ++i) s.tick();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->ticks, (std::vector<std::uint64_t>{0, 1, 2}));
}
