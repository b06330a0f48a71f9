// The virtual joystick: touch, keys and controller on one axis, visibility, and multi-touch with
// the on-screen buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.hpp"
#include "engine/input/input_state.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/virtual_joystick.hpp"

using namespace engine;

namespace {

// A controls layout like the game's: a joystick (base 200 wide at (200, 200), so the knob's
// travel is 100) with a knob, and a jump button on the right.
struct UiJoystick : ::testing::Test {
    scene s;
    ui_system ui;
    // The scene s owns the objects and components behind these raw pointers, so they stay usable
    // only while s keeps them.
    scene_object* root = nullptr;
    virtual_joystick* stick = nullptr;
    ui_rect* knob = nullptr;
    button* jump = nullptr;
    std::vector<std::string> events;

    // input() is one state shared by all tests in the process. Releasing everything and then
    // starting a tick keeps a key or finger held by an earlier test from reaching this one.
    UiJoystick() {
        input().release_all();
        input().begin_tick();
        root = &s.create("FingerpadControlsCanvas");
        root->add_component<canvas>();
        scene_object& base = s.create("joystick", root);
        base.add_component<ui_rect>().place({0, 0}, {200, 200}, {200, 200});
        // place() leaves the pivot equal to the anchor, so the pivot is set after it. With {0.5,
        // 0.5} the offset (200, 200) is the centre and the base covers 100 to 300 on both axes;
        // with the corner pivot it would cover 200 to 400.
        base.get_component<ui_rect>()->pivot = {0.5f, 0.5f};
        base.add_component<ui_image>();
        stick = &base.add_component<virtual_joystick>();
        scene_object& k = s.create("knob", &base);
        // Anchored to the middle of the base, so anchored_position is the knob's displacement from
        // the centre and is zero at rest.
        knob = &k.add_component<ui_rect>().place({0.5f, 0.5f}, {}, {80, 80});
        k.add_component<ui_image>();

        scene_object& j = s.create("leap", root);
        j.add_component<ui_rect>().place({1, 0}, {-100, 100}, {120, 120});
        // The centre lands at (1280 - 100, 100) = (1180, 100), the point the multi-touch test
        // presses.
        j.get_component<ui_rect>()->pivot = {0.5f, 0.5f};
        j.add_component<ui_image>();
        jump = &j.add_component<button>();
        jump->on_press.add_listener([this] { events.push_back("jump press"); });
        jump->on_click.add_listener([this] { events.push_back("jump click"); });
    }
    // Tests may end with a key or finger still down, so the shared input is emptied here as well.
    ~UiJoystick() override {
        input().release_all();
        input().begin_tick();
    }

    // Turns a canvas point, y up, into a pointer pixel, y down: (200, 200) becomes (200, 520). It
    // holds only at scale 1 without bars, that is for a 1280 by 720 target. Being static, it can
    // be called from the captureless lambdas in the step tables.
    static vec2 px(vec2 c) { return {c.x, 720 - c.y}; }
    template <class Feed>
    void tick(Feed feed) {
        // The new tick must begin before the feed, so that the fed events belong to the tick that
        // process_input() hands to the widgets and s.tick() then runs.
        input().begin_tick();
        feed(input());
        ui.process_input(s);
        s.tick();
    }
};

}  // namespace

TEST_F(UiJoystick, TouchDragGivesTheClampedHorizontalOffsetOverTheRadius) {
    struct drag {
        const char* what;
        vec2 to;
        float axis;
    };
    // The expected axis is (x - 200) / 100, limited to -1..1, with y left out: 150 gives -0.5. The
    // point (900, 150) must give a full 1, which scaling the whole offset vector back to the rim
    // would miss, at about 0.997. An offset of 0.03 reads as zero and 0.08 comes through
    // unchanged, so the dead zone ends between them and is not subtracted.
    const drag drags[] = {
        {"centre", {200, 200}, 0},
        {"right edge", {300, 200}, 1},
        {"beyond the right", {900, 150}, 1},
        {"half left", {150, 200}, -0.5f},
        {"straight up", {200, 290}, 0},
        {"a slight tilt", {208, 200}, 0.08f},
        {"inside the dead zone", {203, 200}, 0},
    };
    // One press starts the whole series. The later moves leave the base and must still steer,
    // because the finger stays with the joystick until it is lifted.
    tick([](input_state& in) { in.pointer_down(0, px({200, 200})); });
    EXPECT_TRUE(stick->touched());
    for (const drag& d : drags) {
        SCOPED_TRACE(d.what);
        tick([&](input_state& in) { in.pointer_move(0, px(d.to)); });
        EXPECT_NEAR(stick->horizontal(), d.axis, 1e-5);
    }
    tick([](input_state& in) { in.pointer_move(0, px({400, 200})); });
    EXPECT_NEAR(knob->anchored_position.x, 100, 1e-3);  // the knob stops at the rim
    // Lifting the finger far outside the base must still end the touch and recentre both the axis
    // and the knob.
    tick([](input_state& in) { in.pointer_up(0, px({400, 200})); });
    EXPECT_EQ(stick->horizontal(), 0.f);
    EXPECT_FALSE(stick->touched());
    EXPECT_EQ(knob->anchored_position, (vec2{0, 0}));
}

TEST_F(UiJoystick, KeysDriveTheSameAxis) {
    struct step {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*feed)(input_state&);
        float axis;
    };
    // Keys stay held from one row to the next, so the order matters. D and A together cancel to 0,
    // and releasing D then leaves A alone at -1.
    const step steps[] = {
        {"D", [](input_state& in) { in.press(key::d); }, 1},
        {"D and A", [](input_state& in) { in.press(key::a); }, 0},
        {"A", [](input_state& in) { in.release(key::d); }, -1},
        {"none", [](input_state& in) { in.release(key::a); }, 0},
        {"right arrow", [](input_state& in) { in.press(key::right); }, 1},
        {"left arrow instead",
         [](input_state& in) {
             in.release(key::right);
             in.press(key::left);
         },
         -1},
        {"released", [](input_state& in) { in.release(key::left); }, 0},
    };
    for (const step& st : steps) {
        SCOPED_TRACE(st.what);
        tick(st.feed);
        EXPECT_EQ(stick->horizontal(), st.axis);
    }
}

TEST_F(UiJoystick, ControllerStickAndDpadDriveTheAxisAndTheStrongestSourceWins) {
    struct step {
        const char* what;
        void (*feed)(input_state&);
        float axis;
    };
    // Rows build on each other, since held inputs carry over. The source with the largest
    // magnitude sets the axis with its own sign: finger -0.8 beats stick 0.4, then key 1 beats
    // finger -0.8. The stick's -0.1 reads as zero although a touch of 0.08 counts, so the
    // controller has the wider dead zone.
    const step steps[] = {
        {"stick", [](input_state& in) { in.set_pad_axis_x(0.6f); }, 0.6f},
        {"stick at rest, drifting", [](input_state& in) { in.set_pad_axis_x(-0.1f); }, 0},
        {"d-pad left", [](input_state& in) { in.pad_press(pad_button::dpad_left); }, -1},
        {"d-pad released, stick back",
         [](input_state& in) {
             in.pad_release(pad_button::dpad_left);
             in.set_pad_axis_x(0.4f);
         },
         0.4f},
        {"finger stronger than the stick",
         [](input_state& in) {
             // (120 - 200) / 100 = -0.8, pressed directly on the left half of the base.
             in.pointer_down(0, px({120, 200}));
         },
         -0.8f},
        {"key stronger than the finger", [](input_state& in) { in.press(key::d); }, 1},
        {"key released", [](input_state& in) { in.release(key::d); }, -0.8f},
        {"finger lifted",
         [](input_state& in) {
             in.pointer_up(0, px({120, 200}));
         },
         0.4f},
    };
    for (const step& st : steps) {
        SCOPED_TRACE(st.what);
        tick(st.feed);
        EXPECT_NEAR(stick->horizontal(), st.axis, 1e-5);
    }
    // With no finger down the knob still moves: 0.4 of the travel of 100 is 40.
    EXPECT_NEAR(knob->anchored_position.x, 40, 1e-3);  // the knob shows the stick's value
}

TEST_F(UiJoystick, HiddenJoystickDrawsNothingLetsFingersThroughAndStillReadsKeys) {
    scene_object& lower = s.create("HUD");  // a canvas drawn below the controls
    lower.add_component<canvas>().sort_order = -1;
    scene_object& behind = s.create("behind", &lower);
    // Covers 100 to 300 on both axes, the same square as the joystick base, so any finger the
    // joystick lets through lands on this button.
    behind.add_component<ui_rect>().place({0, 0}, {100, 100}, {200, 200});
    behind.get_component<ui_rect>()->pivot = {0, 0};
    auto& behind_button = behind.add_component<button>();

    draw_list out;
    ui.build_draw_list(s, 1280, 720, out);
    const std::size_t shown = out.items.size();
    EXPECT_TRUE(stick->image_shown());

    // Hiding removes the images and the hit area but leaves the component active, which is why the
    // key below still drives the axis.
    stick->set_visible(false);
    EXPECT_FALSE(stick->image_shown());
    out.clear();
    ui.build_draw_list(s, 1280, 720, out);
    EXPECT_EQ(out.items.size(), shown - 2);  // base and knob gone, the jump button stays

    tick([](input_state& in) { in.press(key::a); });
    EXPECT_EQ(stick->horizontal(), -1.f);
    tick([](input_state& in) { in.release(key::a); });
    EXPECT_EQ(ui.widget_at(s, px({200, 200})), &behind_button);
    // A joystick that caught this finger would read 0.8, so the zero below shows that the press
    // went past it.
    tick([](input_state& in) { in.pointer_down(0, px({280, 200})); });
    EXPECT_FALSE(stick->touched());
    EXPECT_EQ(stick->horizontal(), 0.f);

    stick->set_visible(true);
    EXPECT_TRUE(stick->image_shown());
    EXPECT_EQ(ui.widget_at(s, px({200, 200})), stick);
}

TEST_F(UiJoystick, HidingTheJoystickUnderAFingerLetsItGo) {
    tick([](input_state& in) { in.pointer_down(0, px({300, 200})); });
    EXPECT_EQ(stick->horizontal(), 1.f);
    // The finger stays down at full deflection. The following move would read 1 again if the
    // hidden joystick still followed it.
    stick->set_visible(false);
    tick([](input_state& in) { in.pointer_move(0, px({310, 200})); });
    EXPECT_EQ(stick->horizontal(), 0.f);
}

TEST_F(UiJoystick, DynamicJoystickJumpsToTheFingerAndReturnsHomeOnRelease) {
    scene_object& zone = s.create("zone", root);
    zone.add_component<ui_rect>().place({0, 0}, {0, 0}, {640, 720});
    zone.get_component<ui_rect>()->pivot = {0, 0};
    // In dynamic mode the parent's rect is the area that accepts the finger. The zone starts at
    // the canvas origin, so the joystick's offset (200, 200) still means the same home position.
    stick->object().set_parent(&zone);
    stick->mode = virtual_joystick::placement::dynamic;
    auto* base = stick->object().get_component<ui_rect>();

    // The press lies outside the base at home. The base centre moves under the finger, so the axis
    // starts at 0 instead of jumping to 1.
    tick([](input_state& in) { in.pointer_down(0, px({500, 500})); });
    EXPECT_TRUE(stick->touched());
    EXPECT_EQ(stick->horizontal(), 0.f);
    EXPECT_EQ(base->rect().centre(), (vec2{500, 500}));
    // Measured from the new centre: (450 - 500) / 100 = -0.5, and the rise of 20 has no effect.
    tick([](input_state& in) { in.pointer_move(0, px({450, 520})); });
    EXPECT_NEAR(stick->horizontal(), -0.5f, 1e-5);
    tick([](input_state& in) { in.pointer_up(0, px({450, 520})); });
    EXPECT_EQ(base->rect().centre(), (vec2{200, 200}));

    tick([](input_state& in) { in.pointer_down(0, px({900, 500})); });  // outside the zone
    EXPECT_FALSE(stick->touched());
}

TEST_F(UiJoystick, OneFingerSteersWhileAnotherHoldsTheJumpButton) {
    tick([](input_state& in) { in.pointer_down(0, px({200, 200})); });
    // Both fingers act within one tick: finger 0 goes 120 to the right, clamped to 1, while finger
    // 1 presses the button.
    tick([](input_state& in) {
        in.pointer_move(0, px({320, 200}));
        in.pointer_down(1, px({1180, 100}));
    });
    EXPECT_EQ(stick->horizontal(), 1.f);
    EXPECT_TRUE(jump->held());
    EXPECT_EQ(jump->holding_pointer(), 1);
    // Finger 1 belongs to the button it pressed. If the joystick took it over at its centre, the
    // axis would drop to 0.
    tick([](input_state& in) { in.pointer_move(1, px({200, 200})); });  // the jump finger slides onto the joystick
    EXPECT_EQ(stick->horizontal(), 1.f);
    // The finger returns to the button before lifting, so the release is a click; sliding off and
    // back must not record a second press.
    tick([](input_state& in) { in.pointer_move(1, px({1180, 100})); });
    tick([](input_state& in) { in.pointer_up(1, px({1180, 100})); });
    EXPECT_EQ(events, (std::vector<std::string>{"jump press", "jump click"}));
    EXPECT_EQ(stick->horizontal(), 1.f);
    tick([](input_state& in) { in.pointer_up(0, px({320, 200})); });
    EXPECT_EQ(stick->horizontal(), 0.f);
}

TEST_F(UiJoystick, DeactivatedJoystickReadsZero) {
    tick([](input_state& in) { in.press(key::d); });
    // D is still held, so the zero comes from the inactive object. It must show at once, before
    // another tick runs, and remain after one.
    stick->object().set_active(false);
    EXPECT_EQ(stick->horizontal(), 0.f);
    tick([](input_state&) {});
    EXPECT_EQ(stick->horizontal(), 0.f);
}
