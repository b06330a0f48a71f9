// A whole session with a controller alone, through SDL: a game controller on SDL's own virtual
// joystick driver is plugged in, its buttons pressed and let go, and SDL's events go to the
// game's devices as a run's frame loop hands them over. No key, mouse or finger is used.
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/devices.hpp"
#include "engine/input/virtual_controller.hpp"
#include "engine/platform/event_pump.hpp"
#include "front_end_fixture.hpp"

namespace {

class ControllerSession : public testing_game::FrontEnd {
protected:
    void SetUp() override {
        FrontEnd::SetUp();
        ASSERT_TRUE(engine::init_platform(false));
        pad_ = std::make_unique<engine::virtual_controller>();
        ASSERT_TRUE(pad_->attached()) << pad_->error();
        frame(1);  // the controller's arrival
    }
    void TearDown() override {
        pad_.reset();
        frame(1);
        FrontEnd::TearDown();
    }
    /// `n` frames of one tick each: SDL's pending events to the devices, then the tick.
    void frame(int n) {
        for (int i = 0; i < n; ++i) {
            engine::pump_events(nullptr, &devices_);
            ticks(1);
        }
    }
    void hold(engine::pad_button b, bool down) { pad_->set(b, down); }
    void button(engine::pad_button b) {
        hold(b, true);
        frame(1);
        hold(b, false);
        frame(1);
    }
    /// The screens' fades done and a window's growing or shrinking too.
    bool settled() {
        for (int i = 0; i < 300; ++i) {
            if (fades() == 0) {
                frame(48);
                return true;
            }
            frame(1);
        }
        return false;
    }
    engine::scene_object* focused() { return ui.focused() ? &ui.focused()->object() : nullptr; }

    engine::input_devices devices_{engine::input()};
    std::unique_ptr<engine::virtual_controller> pad_;
};

TEST_F(ControllerSession, EveryScreenOfASessionWorksWithAControllerAlone) {
    open();
    EXPECT_EQ(devices_.controller_count(), 1);

    // The start screen: the d-pad shows the focus on PLAY, A presses it.
    button(engine::pad_button::dpad_down);
    ASSERT_EQ(focused(), widget("start/buttons/play"));
    button(engine::pad_button::a);
    ASSERT_TRUE(settled());
    ASSERT_EQ(screen(), "roles");

    // B goes back one level, and the start screen answers the controller again.
    button(engine::pad_button::b);
    ASSERT_TRUE(settled());
    ASSERT_EQ(screen(), "start");
    button(engine::pad_button::dpad_down);
    button(engine::pad_button::dpad_down);
    ASSERT_EQ(focused(), widget("start/buttons/info"));
    button(engine::pad_button::a);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(shown("state/window"));
    button(engine::pad_button::b);
    ASSERT_TRUE(settled());
    EXPECT_FALSE(shown("state/window"));

    // Into a match: PLAY, then START on the hero screen.
    button(engine::pad_button::dpad_up);
    ASSERT_EQ(focused(), widget("start/buttons/play")) << (focused() ? focused()->name() : "none");
    button(engine::pad_button::a);
    ASSERT_TRUE(settled());
    button(engine::pad_button::dpad_down);
    ASSERT_EQ(focused(), widget("selectrole/start"));
    button(engine::pad_button::a);
    ASSERT_TRUE(settled());
    ASSERT_EQ(screen(), "playing");

    // In the match the d-pad runs and A jumps.
    frame(60);
    const float x0 = player()->object().position().x;
    hold(engine::pad_button::dpad_right, true);
    frame(30);
    hold(engine::pad_button::dpad_right, false);
    frame(1);
    EXPECT_GT(player()->object().position().x, x0 + 0.5f) << "the d-pad ran the hero right";

    // START pauses, B resumes; START again and LEAVE end the match.
    button(engine::pad_button::start);
    ASSERT_TRUE(settled());
    ASSERT_EQ(screen(), "paused");
    button(engine::pad_button::b);
    ASSERT_TRUE(settled());
    ASSERT_EQ(screen(), "playing");
    button(engine::pad_button::start);
    ASSERT_TRUE(settled());
    ASSERT_EQ(screen(), "paused");
    button(engine::pad_button::dpad_down);
    button(engine::pad_button::dpad_down);
    ASSERT_EQ(focused(), widget("window_return/window/leave"));
    button(engine::pad_button::a);
    ASSERT_TRUE(settled());
    EXPECT_NE(screen(), "playing");
    EXPECT_NE(screen(), "paused");
}

}  // namespace
