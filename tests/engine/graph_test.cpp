/*
 * Checks that a state_graph stores variables by kind and name, passes events to its
 * graph_behaviour and runs sequences on game time. The small behaviours below write what they see
 * into a list, a variable or another component, and the tests read it back. send() calls the
 * behaviour inside the call itself, while start, updates and the later steps of a sequence need
 * scene ticks. Several tests therefore depend on whether a tick comes before or after a send.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/graph/state_graph.hpp"

namespace {

using namespace engine;

// Records what reaches it.
struct recording_behaviour : graph_behaviour {
    // Not owned. The tests declare the vector after the scene, so it is destroyed first, and no
    // hook may write to it while the scene is torn down.
    std::vector<std::string>* events;
    explicit recording_behaviour(std::vector<std::string>* e) : events(e) {}
    void on_event(state_graph& g, std::string_view event) override {
        // Records the count before raising it, so the entries show their order and that variables
        // written in a hook last: "Open@0", then "Close@1".
        events->push_back(std::string(event) + "@" + std::to_string(g.get_int("count")));
        g.set_int("count", g.get_int("count") + 1);
        g.set_active_state(event);
    }
    void on_start(state_graph&) override { events->push_back("start"); }
    void on_update(state_graph&, double dt) override { events->push_back("update " + std::to_string(dt)); }
};

TEST(GraphVariables, RoundTripByKindAndKindsAreSeparate) {
    scene s;
    auto& g = s.create("Graph").add_component<state_graph>();
    g.set_float("v", 2.5f);
    g.set_bool("v", true);
    g.set_int("v", -7);
    g.set_vector("v", {1, -2, 3});
    g.set_float("v", 4.25f);  // overwrite keeps the other kinds
    EXPECT_EQ(g.get_float("v"), 4.25f);
    EXPECT_TRUE(g.get_bool("v"));
    EXPECT_EQ(g.get_int("v"), -7);
    EXPECT_EQ(g.get_vector("v"), (vec3{1, -2, 3}));
    g.set_bool("v", false);
    EXPECT_FALSE(g.get_bool("v"));
}

TEST(GraphVariables, MissingReadGivesZeroAndLogsOncePerKindAndName) {
    scene s;
    auto& g = s.create("Gate").add_component<state_graph>();
    g.set_int("only_int", 3);
    log_capture log;
    EXPECT_EQ(g.get_float("only_int"), 0.f);
    EXPECT_EQ(g.get_float("only_int"), 0.f);
    EXPECT_FALSE(g.get_bool("missing"));
    EXPECT_EQ(g.get_int("missing"), 0);
    EXPECT_EQ(g.get_vector("missing"), vec3{});
    EXPECT_EQ(g.get_vector("missing"), vec3{});
    // Six reads, four lines: float only_int, bool missing, int missing and vector missing. The
    // second float read and the second vector read add nothing.
    EXPECT_EQ(log.lines().size(), 4u);
    EXPECT_TRUE(log.contains("Gate"));
    EXPECT_TRUE(log.contains("float variable only_int"));
    // A failed read must not create the variable.
    EXPECT_FALSE(g.has_float("only_int"));
}

TEST(GraphEvents, SendReachesBehaviourInsideTheCallAlsoBeforeStart) {
    scene s;
    std::vector<std::string> seen;
    auto& g = s.create("Graph").add_component<state_graph>(std::make_unique<recording_behaviour>(&seen));
    g.set_int("count", 0);
    // No tick has run yet, so the event arrives ahead of "start".
    g.send("Open");
    EXPECT_EQ(seen, (std::vector<std::string>{"Open@0"}));
    s.tick();
    g.send("Close");
    EXPECT_EQ(seen[1], "start");
    // rfind with position 0 tests for a prefix. One tick is 1/60 s, which to_string prints as
    // 0.016667.
    EXPECT_EQ(seen[2].rfind("update 0.0166", 0), 0u) << seen[2];
    EXPECT_EQ(seen.back(), "Close@1");
    EXPECT_EQ(g.active_state(), "Close");
}

TEST(GraphEvents, BehaviourSetAfterStartStartsAtOnce) {
    scene s;
    auto& g = s.create("Graph").add_component<state_graph>();
    // This tick starts the component with no behaviour in it, so set_behaviour() has to call
    // on_start itself.
    s.tick();
    std::vector<std::string> seen;
    g.set_behaviour(std::make_unique<recording_behaviour>(&seen));
    EXPECT_EQ(seen, (std::vector<std::string>{"start"}));
}

TEST(GraphEvents, WithoutBehaviourIgnoredWithOneLogLinePerName) {
    scene s;
    auto& g = s.create("Door").add_component<state_graph>();
    log_capture log;
    g.send("Open");
    g.send("Open");
    g.send("Shut");
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.contains("Door"));
    EXPECT_TRUE(log.contains("Open"));
}

// Hands over to a fresh copy of itself on "swap", then keeps using its own members.
struct self_replacing_behaviour : graph_behaviour {
    int swaps = 0;
    void on_event(state_graph& g, std::string_view event) override {
        if (event != "swap") return;
        auto next = std::make_unique<self_replacing_behaviour>();
        next->swaps = swaps + 1;
        g.set_behaviour(std::move(next));
        // Reads a member after set_behaviour() has replaced this object, so the graph must keep
        // the old behaviour alive until its hook returns. From swaps = 0, the copy gets 1 and the
        // variable becomes 1.
        g.set_int("swaps", swaps + 1);
    }
};

TEST(GraphEvents, BehaviourMayReplaceItselfFromItsOwnHook) {
    scene s;
    auto& g = s.create("Graph").add_component<state_graph>(std::make_unique<self_replacing_behaviour>());
    s.tick();
    // Two swaps with no tick between them, then one after a tick. Each copy counts on from the one
    // before, which gives 3.
    g.send("swap");
    g.send("swap");
    s.tick();
    g.send("swap");
    EXPECT_EQ(g.get_int("swaps"), 3);
}

struct lamp : component {
    std::string last;
    void awake() override {
        expose("Light", [this](const std::string& a) { last = a; });
    }
};
struct calling_behaviour : graph_behaviour {
    void on_event(state_graph& g, std::string_view event) override {
        const std::string arg(event);
        // The argument goes by pointer to a local string, so it is valid only during this call.
        g.call_on_object("Light", &arg);
    }
};

TEST(GraphEvents, BehaviourCallsExposedMethodOfAnotherComponent) {
    scene s;
    auto& obj = s.create("Lamp");
    auto& l = obj.add_component<lamp>();
    auto& g = obj.add_component<state_graph>(std::make_unique<calling_behaviour>());
    g.send("red");
    EXPECT_EQ(l.last, "red");
    log_capture log;
    EXPECT_FALSE(g.call_on_object("NoSuchMethod"));
    EXPECT_TRUE(log.contains("NoSuchMethod"));
}

// On "shake": wobbles the "shake" vector for 0.2 s of game time, then puts it back to zero.
struct shake_behaviour : graph_behaviour {
    static constexpr double duration = 0.2;
    void on_event(state_graph& g, std::string_view event) override {
        if (event != "shake") return;
        // Ends a shake still running under this name, so that two sequences never write the same
        // vector at once.
        g.stop_sequence("shake");
        g.set_active_state("Shaking");
        g.start_sequence(shake(&g), "shake");
    }
    // Static, with the graph as a parameter: the coroutine frame keeps its own copy of the pointer
    // and doesn't touch the behaviour object. The code up to the first co_await runs inside
    // send(), so the vector is already (0, 0.1) when send() returns.
    static sequence shake(state_graph* g) {
        double t = 0;
        while (t < duration) {
            const float k = float(1 - t / duration) * 0.1f;
            g->set_vector("shake", vec3{k * std::sin(float(t) * 90.f), k * std::cos(float(t) * 70.f)});
            co_await next_frame();
            // Read after resuming, so it adds the current tick's scaled time: 1/120 s at scale 0.5
            // and nothing at scale 0, where the same vector is written again.
            t += g->frame_time();
        }
        g->set_vector("shake", {});
        g->set_active_state("Idle");
    }
};

class GraphShake : public ::testing::TestWithParam<double> {
protected:
    scene s;
    state_graph& g = s.create("Camera").add_component<state_graph>(std::make_unique<shake_behaviour>());
    // Returns the number of the tick, counted from 1, after which the vector is exactly zero, or
    // -1 if the limit passes first.
    int ticks_until_still(int limit) {
        for (int n = 1; n <= limit; ++n) {
            s.tick();
            if (g.get_vector("shake") == vec3{}) return n;
        }
        return -1;
    }
};

TEST_P(GraphShake, LastsItsDurationInGameTime) {
    const double scale = GetParam();
    s.set_time_scale(scale);
    g.send("shake");
    EXPECT_NE(g.get_vector("shake"), vec3{});
    EXPECT_EQ(g.active_state(), "Shaking");
    // 0.2 s at 60 ticks a second is 12 ticks at scale 1, 24 at 0.5 and 6 at 2. The two spare ticks
    // below leave room for rounding in the summed steps.
    const int expected = int(std::ceil(shake_behaviour::duration * 60 / scale));
    const int n = ticks_until_still(1000);
    EXPECT_GE(n, expected);
    EXPECT_LE(n, expected + 2);
    EXPECT_EQ(g.active_state(), "Idle");
}

INSTANTIATE_TEST_SUITE_P(GraphTimeScales, GraphShake, ::testing::Values(1.0, 0.5, 2.0));

// TEST_F on a parameterised fixture runs once and has no parameter, so it must not call
// GetParam().
TEST_F(GraphShake, FreezesWhilePausedAndFinishesAfter) {
    g.send("shake");
    for (int i = 0; i < 4; ++i) s.tick();
    const vec3 held = g.get_vector("shake");
    ASSERT_NE(held, vec3{});
    s.set_time_scale(0);
    for (int i = 0; i < 120; ++i) s.tick();
    EXPECT_EQ(g.get_vector("shake"), held);
    s.set_time_scale(1);
    // 4 of the 12 ticks ran before the freeze and the 120 frozen ones count for nothing, so 8 are
    // left.
    const int n = ticks_until_still(100);
    EXPECT_GE(n, 12 - 4);
    EXPECT_LE(n, 12 - 4 + 2);
}

TEST_F(GraphShake, ReplacingBehaviourOrDestroyingObjectStopsTheShake) {
    g.send("shake");
    s.tick();
    // Removing the behaviour ends its sequence where it stands: the vector keeps its last value
    // and is not put back to zero.
    g.set_behaviour(nullptr);
    const vec3 held = g.get_vector("shake");
    for (int i = 0; i < 30; ++i) s.tick();
    EXPECT_EQ(g.get_vector("shake"), held);

    auto& other = s.create("Other").add_component<state_graph>(std::make_unique<shake_behaviour>());
    other.send("shake");
    s.tick();
    // `other` must not be used after this. The ticks that follow check only that no sequence
    // resumes on the destroyed graph.
    other.object().destroy();
    for (int i = 0; i < 30; ++i) s.tick();
}

}  // namespace
