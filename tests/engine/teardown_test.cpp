// Teardown and bad input: what hooks do while their object dies, a template whose build
// fails, and values a caller should never pass but might.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/graph/state_graph.hpp"
#include "engine/physics/world.hpp"
#include "engine/store/settings_store.hpp"

using namespace engine;

namespace {

void run(scene& s, int ticks) {
    for (int i = 0; i < ticks; ++i) s.tick();
}

// A component that keeps working in its teardown hooks: a fade-out started when it is
// disabled, a last call scheduled when it is destroyed.
struct fades_out : component {
    int frames = 0;
    int* calls_after_destroy = nullptr;  // outlives the component: counts what ran too late
    bool destroyed = false;
    bool schedule_in_destroy = false;
    sequence fade() {
        for (;;) {
            ++frames;  // touches the component
            if (destroyed && calls_after_destroy) ++*calls_after_destroy;
            co_await next_frame();
        }
    }
    void awake() override {
        expose("late", [this] {
            ++frames;
            if (destroyed && calls_after_destroy) ++*calls_after_destroy;
        });
    }
    void on_disable() override {
        if (!schedule_in_destroy) start_sequence(fade(), "fade");
    }
    void on_destroy() override {
        destroyed = true;
        if (schedule_in_destroy) invoke("late", 0.05);
    }
};

}  // namespace

// No coroutine frame or timer may outlive its owner, also when the owner's own teardown hooks
// start one (under AddressSanitizer this is a heap-use-after-free).
TEST(Teardown, SequenceStartedInOnDisableOfADestroyedObjectDoesNotOutliveIt) {
    scene s;
    auto& o = s.create("popup");
    int late = 0;
    o.add_component<fades_out>().calls_after_destroy = &late;
    s.tick();
    o.destroy();
    s.tick();  // destroyed here: on_disable starts a sequence on the dying component
    run(s, 3);  // the sequence must not resume
    EXPECT_EQ(late, 0);
    EXPECT_EQ(s.find("popup"), nullptr);
}

TEST(Teardown, TimerAddedInOnDestroyDoesNotOutliveTheOwner) {
    scene s;
    auto& o = s.create("coin");
    int late = 0;
    auto& f = o.add_component<fades_out>();
    f.schedule_in_destroy = true;
    f.calls_after_destroy = &late;
    s.tick();
    o.destroy();
    s.tick();
    run(s, 10);  // the timer must not call into the freed component
    EXPECT_EQ(late, 0);
    EXPECT_EQ(s.find("coin"), nullptr);
}

// Destroying an object whose collider was added before its body must take every collider out
// of the world.
TEST(TeardownPhysics, DestroyedChildWithColliderBeforeBodyLeavesNothingInTheWorld) {
    scene s;
    auto& game = s.create("Game");
    auto& block = game.add_child("block");
    block.set_position({0, 0, 0});
    block.add_component<box_collider>();
    block.add_component<rigid_body>().set_gravity_scale(0);
    s.tick();
    EXPECT_EQ(s.physics().body_count(), 1);
    game.destroy();
    s.tick();
    EXPECT_EQ(s.physics().body_count(), 0);
    EXPECT_EQ(s.physics().fixture_count(), 0);
    // A ray through where the block was must not meet a collider of a freed object.
    auto hit = s.physics().raycast({-3, 0}, {1, 0}, 6);
    EXPECT_FALSE(hit);
    if (hit) (void)hit.col->object().name();  // use-after-free under ASan
}

TEST(TeardownPhysics, SceneClearLeavesNothingInTheWorld) {
    scene s;
    auto& block = s.create("block");
    block.add_component<box_collider>();
    block.add_component<rigid_body>().set_gravity_scale(0);
    s.tick();
    s.clear();
    EXPECT_EQ(s.physics().body_count(), 0);
}

// A template whose build fails must not leave a half-built object in the scene.
TEST(TeardownBuild, FailingBuildLeavesNoHalfBuiltObject) {
    scene s;
    prefab bad{"bad", [](scene_object& o) {
                   o.add_child("part");
                   throw std::runtime_error("missing sprite");
               }};
    EXPECT_THROW(s.instantiate(bad), std::runtime_error);
    scene_object* left = s.find("bad");
    EXPECT_EQ(left, nullptr) << "the half-built object is still in the scene";
    if (left) {
        // And it is stuck in building: components added later never wake.
        struct wakes : component {
            bool woke = false;
            void awake() override { woke = true; }
        };
        auto& w = left->add_component<wakes>();
        EXPECT_TRUE(w.woke);
    }
}

// A bad time scale must not freeze the game for good.
TEST(BadInput, NaNTimeScaleDoesNotStopPhysicsAndTimersForever) {
    scene s;
    auto& o = s.create("box");
    auto& rb = o.add_component<rigid_body>();
    o.add_component<box_collider>();
    s.tick();
    s.set_time_scale(std::numeric_limits<double>::quiet_NaN());
    s.tick();
    s.set_time_scale(1);
    const float y0 = o.position().y;
    run(s, 30);
    EXPECT_LT(o.position().y, y0 - 0.1f) << "physics never steps again";
    EXPECT_TRUE(std::isfinite(s.clock().time)) << "game time is NaN";
    (void)rb;
}

// A ray with a NaN origin or direction gives no hit (Box2D aborts on it otherwise).
TEST(TeardownPhysics, RayWithNaNGivesNoHitInsteadOfAborting) {
    scene s;
    s.create("wall").add_component<box_collider>();
    s.tick();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(s.physics().raycast({nan, 0}, {1, 0}, 1));
    EXPECT_FALSE(s.physics().raycast({-3, 0}, {nan, 0}, 1));
}

// A key starting with "end " is refused, so the values after it survive a reload.
TEST(BadInput, KeyThatLooksLikeTheEndLineDoesNotLoseOtherValues) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("chromafall-test-end-key-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    settings_store st;
    ASSERT_TRUE(st.open(dir.string()));
    st.set_int("money", 40);
    st.set_int("score_max", 900);
    EXPECT_FALSE(st.set_int("end 2", 1));  // refused: it would read back as the end line
    ASSERT_TRUE(st.flush());
    settings_store again;
    again.open(dir.string());
    EXPECT_EQ(again.get_int("money", 0), 40);
    EXPECT_EQ(again.get_int("score_max", 0), 900);
    fs::remove_all(dir);
}

// A behaviour replaced from its own hook by one that replaces itself at once must stay alive
// until its hook returns.
namespace {
struct last_one : graph_behaviour {};
struct replaces_on_start : graph_behaviour {
    void on_start(state_graph& g) override { g.set_behaviour(std::make_unique<last_one>()); }
};
struct first_one : graph_behaviour {
    int after = 0;
    void on_event(state_graph& g, std::string_view) override {
        g.set_behaviour(std::make_unique<replaces_on_start>());
        after = 1;  // this object must still exist
    }
};
}  // namespace

TEST(GraphHooks, DoubleReplacementInsideAHookKeepsTheRunningBehaviourAlive) {
    scene s;
    auto& g = s.create("graph").add_component<state_graph>(std::make_unique<first_one>());
    s.tick();  // started
    g.send("go");
    run(s, 2);
    EXPECT_NE(dynamic_cast<last_one*>(g.behaviour()), nullptr) << "the last replacement holds";
}

// An object created under a dying parent by a teardown hook (a last puff of smoke under
// "Game" while the match is cleared) must not leave the scene holding a freed component.
namespace {
struct ticking : component {
    int n = 0;
    void update() override { ++n; }
};
struct leaves_smoke : component {
    void on_destroy() override {
        if (auto* p = object().parent()) p->add_child("smoke").add_component<ticking>();
    }
};
}  // namespace

TEST(Teardown, ObjectCreatedUnderTheDyingTreeByOnDestroyIsNotLeftDangling) {
    scene s;
    auto& game = s.create("Game");
    game.add_child("cube").add_component<leaves_smoke>();
    s.tick();
    game.destroy();
    s.tick();
    run(s, 2);  // run_updates must not reach the freed smoke component
    EXPECT_EQ(s.object_count(), 0u);
}
