// Focus lost while a button is held: the release the devices force on the way out clicks nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/devices.hpp"
#include "engine/input/input_state.hpp"
#include "engine/input/sdl_events.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_system.hpp"

using namespace engine;

namespace {

// A scene with one button that is bound to J and writes its callbacks to `events` in order. SDL
// events go through `devices` into the global input(), which run_tick() hands to the UI.
struct ForcedRelease : ::testing::Test {
    scene s;
    ui_system ui;
    input_devices devices{input()};
    std::vector<std::string> events;

    ForcedRelease() {
        // input() is global, so a button left held by one test would carry into the next; the
        // destructor resets it too.
        input() = input_state{};
        auto& root = s.create("Canvas");
        root.add_component<canvas>();
        auto& o = s.create("B", &root);
        o.add_component<ui_rect>().place({0, 0}, {150, 150}, {100, 100});
        o.add_component<ui_image>();
        auto& b = o.add_component<button>();
        b.bind_key(key::j);
        b.on_press.add_listener([this] { events.push_back("press"); });
        b.on_release.add_listener([this] { events.push_back("release"); });
        b.on_click.add_listener([this] { events.push_back("click"); });
        s.tick();
    }
    ~ForcedRelease() override {
        input() = input_state{};
        audio::close();
    }
    void feed(const sdl_event& e) { devices.handle_event(e.get()); }
    /// As a run does: no tick while suspended.
    void run_tick() {
        if (devices.suspended()) return;
        ui.process_input(s);
        s.tick();
        // Comes last, so that process_input() has seen the events fed since the last tick before
        // the input state moves on.
        input().begin_tick();
    }
    // The first tick delivers the press, the middle one returns early while the devices are
    // suspended, and the last lets the UI see the forced release.
    void away_and_back() {
        run_tick();
        feed(sdl_events::window(sdl_events::window_change::focus_lost));
        run_tick();
        feed(sdl_events::window(sdl_events::window_change::focus_gained));
        run_tick();
    }
};

}  // namespace

TEST_F(ForcedRelease, MouseHeldOnAButton) {
    // SDL counts y from the top and the UI from the bottom, so 720 - 200 is a point 200 up in a
    // 720-high window.
    feed(sdl_events::mouse_button(true, 200, 720 - 200));
    away_and_back();
    // The whole list is compared, so a stray "click" would fail the test.
    EXPECT_EQ(events, (std::vector<std::string>{"press", "release"}));
}

TEST_F(ForcedRelease, BoundKeyHeld) {
    feed(sdl_events::key(true, "J"));
    away_and_back();
    EXPECT_EQ(events, (std::vector<std::string>{"press", "release"}));
    // A real press and release afterwards clicks as ever.
    feed(sdl_events::key(true, "J"));
    run_tick();
    feed(sdl_events::key(false, "J"));
    run_tick();
    EXPECT_EQ(events.back(), "click");
}
