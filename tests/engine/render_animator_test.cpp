// The animator: state choice from bool parameters, frames in scaled game time, one-shots.
#include <gtest/gtest.h>

#include "engine/core/scene.hpp"
#include "engine/render/animator.hpp"
#include "engine/render/assets.hpp"
#include "engine/render/sprite_renderer.hpp"

using namespace engine;

namespace {

// Animations of small white sprites go into the shared asset store, and a scene is then ticked
// while the animator picks an animation, steps its frames and passes the frame's sprite to the
// sprite_renderer on the same object. The fixture builds one hero with a controller; its tests set
// bools, tick, then read back the animation, the frame index and the sprite name. Sprites are
// named after the animation plus an index, so hero_run_1 is the second run frame. The expected
// numbers rest on 60 ticks making one second of unscaled time.
void add_animation(const std::string& name, int frames, float fps, bool loop) {
    animation_asset a;
    a.name = name;
    a.fps = fps;
    a.loop = loop;
    for (int i = 0; i < frames; ++i) {
        const std::string frame = name + "_" + std::to_string(i);
        assets::add_sprite(frame, image(2, 2, rgba{255, 255, 255, 255}));
        a.frames.push_back(frame);
    }
    assets::add_animation(std::move(a));
}

struct animator_fixture : testing::Test {
    scene s;
    sprite_renderer* sr = nullptr;
    animator* anim = nullptr;

    animator_fixture() {
        add_animation("hero_idle", 2, 10, true);
        add_animation("hero_run", 3, 10, true);
        add_animation("hero_jump", 1, 10, true);
        add_animation("hero_hurt", 2, 10, true);
        add_animation("boom", 3, 20, false);
        animator_controller c;
        // The order is the priority: with all three bools set hurt wins because it is listed
        // first, and running plus jumping gives hero_jump because that entry stands before
        // hero_run.
        c.states = {
            {"hero_hurt", {"hurt"}, {}}, {"hero_jump", {"jumping"}, {}}, {"hero_run", {"running"}, {"jumping"}}};
        c.default_animation = "hero_idle";
        auto& obj = s.create("hero");
        // The renderer is added before the animator, so hero_idle_0 has somewhere to go before the
        // first tick.
        sr = &obj.add_component<sprite_renderer>();
        anim = &obj.add_component<animator>(std::move(c));
    }

    void ticks(int n) {
        for (int i = 0; i < n; ++i) s.tick();
    }
};

struct choice_case {
    bool running, jumping, hurt;
    const char* animation;
};

using RenderAnimator = animator_fixture;

TEST_F(RenderAnimator, FirstMatchingStateWinsElseTheDefault) {
    const choice_case cases[] = {
        {false, false, false, "hero_idle"}, {true, false, false, "hero_run"}, {true, true, false, "hero_jump"},
        {false, true, false, "hero_jump"},  {true, true, true, "hero_hurt"},  {false, false, false, "hero_idle"},
    };
    // The rows share one animator, so each row sets all three bools and leaves nothing over from
    // the row before. Two rows in a row choose hero_jump, but two ticks are well short of a
    // frame's six, so the sprite is still number 0.
    for (const auto& c : cases) {
        anim->set_bool("running", c.running);
        anim->set_bool("jumping", c.jumping);
        anim->set_bool("hurt", c.hurt);
        ticks(1);
        EXPECT_EQ(anim->current(), c.animation) << c.running << c.jumping << c.hurt;
        EXPECT_EQ(sr->sprite_name(), std::string(c.animation) + "_0");
    }
    EXPECT_TRUE(anim->get_bool("running") == false && anim->get_bool("never set") == false);
}

TEST_F(RenderAnimator, ShowsItsFirstFrameBeforeAnyTick) { EXPECT_EQ(sr->sprite_name(), "hero_idle_0"); }

TEST_F(RenderAnimator, FramesAdvanceInScaledGameTime) {
    anim->set_bool("running", true);
    ticks(1);  // the run starts here, at frame 0
    // Five ticks are 0.083 s, just short of the 0.1 s a frame lasts.
    ticks(5);
    EXPECT_EQ(anim->frame(), 0);
    ticks(1);  // 6 ticks = 0.1 s at 10 frames a second
    EXPECT_EQ(anim->frame(), 1);
    EXPECT_EQ(sr->sprite_name(), "hero_run_1");
    // Another 0.2 s is two more frames: 1, 2, then back to 0.
    ticks(12);
    EXPECT_EQ(anim->frame(), 0) << "looped after three frames";

    s.set_time_scale(0);
    ticks(100);
    EXPECT_EQ(anim->frame(), 0) << "paused";
    s.set_time_scale(0.5);
    ticks(12);
    EXPECT_EQ(anim->frame(), 1) << "half speed: 12 ticks are 0.1 s";
}

TEST_F(RenderAnimator, ChangingStateRestartsAtFrameZero) {
    ticks(7);
    EXPECT_EQ(anim->frame(), 1);
    anim->set_bool("running", true);
    ticks(1);
    EXPECT_EQ(anim->current(), "hero_run");
    EXPECT_EQ(anim->frame(), 0);
    anim->set_bool("running", true);  // setting the same value again changes nothing
    ticks(6);
    EXPECT_EQ(anim->frame(), 1);
}

TEST_F(RenderAnimator, OneShotFinishesOnItsLastFrameThenHandsBack) {
    anim->play("boom");
    EXPECT_EQ(sr->sprite_name(), "boom_0") << "shown at once";
    // A frame lasts three ticks here, so after eight the last one, boom_2, is showing but has not
    // run its full time.
    ticks(8);  // 3 frames at 20 a second last 9 ticks
    EXPECT_FALSE(anim->finished());
    EXPECT_EQ(sr->sprite_name(), "boom_2");
    ticks(1);
    EXPECT_TRUE(anim->finished());
    // Finishing and handing back are a tick apart: the ninth tick finishes the one-shot, and the
    // tenth lets the controller choose, with no bool set, the default.
    ticks(1);
    EXPECT_EQ(anim->current(), "hero_idle") << "the controller takes over again";
}

TEST(RenderAnimatorOneShot, WithoutControllerHoldsTheLastFrame) {
    add_animation("spark", 2, 30, false);
    scene s;
    auto& obj = s.create("spark");
    auto& sr = obj.add_component<sprite_renderer>();
    auto& anim = obj.add_component<animator>();
    anim.play("spark");
    // Two frames at 30 a second are over after four ticks; the other six show that the last frame
    // stays.
    for (int i = 0; i < 10; ++i) s.tick();
    EXPECT_TRUE(anim.finished());
    EXPECT_EQ(sr.sprite_name(), "spark_1");
    anim.play("spark");
    EXPECT_FALSE(anim.finished()) << "play restarts it";
    EXPECT_EQ(sr.sprite_name(), "spark_0");
}

}  // namespace

// Played backwards, a looping animation still shows one of its frames.
TEST(AnimatorSpeed, NegativeSpeedKeepsTheFrameInRange) {
    animation_asset a;
    a.name = "backwards_loop";
    a.fps = 10;
    for (int i = 0; i < 3; ++i) {
        assets::add_sprite("backwards_loop_" + std::to_string(i), image(2, 2, rgba{255, 255, 255, 255}));
        a.frames.push_back("backwards_loop_" + std::to_string(i));
    }
    assets::add_animation(a);
    scene s;
    auto& obj = s.create("o");
    obj.add_component<sprite_renderer>();
    animator_controller c;
    c.default_animation = "backwards_loop";
    auto& anim = obj.add_component<animator>(c);
    // Time now runs below zero, and in C++ the remainder of a negative number is not positive, so
    // a plain modulo could give a negative index. Ten ticks reach -0.167 s, past the first frame
    // boundary at -0.1 s.
    anim.speed = -1;
    for (int i = 0; i < 10; ++i) {
        s.tick();
        EXPECT_GE(anim.frame(), 0);
        EXPECT_LT(anim.frame(), 3);
    }
}
