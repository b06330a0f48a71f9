// SDL events built in code (no window, no device) through input_devices into an input state.
#include <gtest/gtest.h>

#include <cstdlib>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/input/devices.hpp"
#include "engine/input/sdl_events.hpp"
#include "engine/store/settings_store.hpp"

namespace {

using namespace engine;
namespace ev = engine::sdl_events;
using ev::finger_action;

// GoogleTest builds a fresh fixture for each test, so keys, pointers and controllers held in one
// test cannot leak into the next. Audio is reached through free functions and not through a
// member, so its state survives the fixture and has to be put back by hand.
class InputDevices : public ::testing::Test {
protected:
    void TearDown() override { audio::close(); }  // drops the pause the suspension tests leave

    // Passes on the handler's own answer, which the key and suspension tests check; elsewhere it
    // is dropped and the effect is read from the state.
    bool feed(const sdl_event& e) { return devices.handle_event(e.get()); }
    void tap_key(const char* name, bool down) { feed(ev::key(down, name)); }
    // Gives null when no pointer has that id, so tests assert on it before the first use. The
    // result points into the state's own list: look it up again after feeding more events instead
    // of keeping it.
    const pointer* find_pointer(int id) const {
        for (const auto& p : state.pointers())
            if (p.id == id) return &p;
        return nullptr;
    }

    input_state state;
    // Writes into the state above, which must stay declared first so that it is built before the
    // devices and destroyed after them.
    input_devices devices{state};
};

TEST_F(InputDevices, KeysGoDownAndComeUp) {
    const struct {
        const char* sdl_name;
        key expected;
    } cases[] = {{"A", key::a},
                 {"Z", key::z},
                 {"0", key::num0},
                 {"9", key::num9},
                 {"Left", key::left},
                 {"Right", key::right},
                 {"Up", key::up},
                 {"Down", key::down},
                 {"Space", key::space},
                 {"Return", key::enter},
                 {"Keypad Enter", key::enter},
                 {"Escape", key::escape},
                 {"Backspace", key::backspace},
                 {"Tab", key::tab},
                 {"Left Shift", key::lshift},
                 {"Right Shift", key::rshift},
                 {"Left Ctrl", key::lctrl},
                 {"Right Ctrl", key::rctrl},
                 {"Left Alt", key::lalt},
                 {"Right Alt", key::ralt},
                 {"F1", key::f1},
                 {"F12", key::f12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sdl_name);
        // The down and up answers belong to one tick, the held answer lasts. A new tick before the
        // press and another before the release keeps the edges of one row out of the next.
        state.begin_tick();
        EXPECT_TRUE(feed(ev::key(true, c.sdl_name)));
        EXPECT_TRUE(state.key_down(c.expected));
        EXPECT_TRUE(state.key_held(c.expected));
        state.begin_tick();
        feed(ev::key(false, c.sdl_name));
        EXPECT_TRUE(state.key_up(c.expected));
        EXPECT_FALSE(state.key_held(c.expected));
    }
}

// The first name is the character the layout types, the second the key's name by position. The
// typed letter matches no engine key, so the position has to decide; otherwise a player with such
// a layout could not use letter keys at all.
TEST_F(InputDevices, NonLatinLayoutFallsBackToTheKeyPosition) {
    feed(ev::key(true, "\xD1\x84", "A"));  // Cyrillic ef, where a Latin layout has A
    EXPECT_TRUE(state.key_held(key::a));
}

TEST_F(InputDevices, KeyRepeatIsNotANewPress) {
    tap_key("Space", true);
    state.begin_tick();
    // The last argument marks the event as a repeat. The tick before it has cleared the down edge,
    // so an edge seen afterwards could come only from the repeat being taken for a press.
    feed(ev::key(true, "Space", {}, true));
    EXPECT_FALSE(state.key_down(key::space));
    EXPECT_TRUE(state.key_held(key::space));
}

// Rows that must give false matter as much as the others: Backspace is not back, pad button a is
// not back, and letting go of Escape does not count as pressing it.
TEST_F(InputDevices, BackKeyComesFromEscapeAndroidBackAndControllerBackOrB) {
    const struct {
        sdl_event event;
        bool back;
    } cases[] = {{ev::key(true, "Escape"), true},
                 {ev::key(true, "AC Back"), true},
                 {ev::controller_button(true, 3, "back"), true},
                 {ev::controller_button(true, 3, "b"), true},
                 {ev::controller_button(true, 3, "a"), false},
                 {ev::key(true, "Backspace"), false},
                 {ev::key(false, "Escape"), false}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Clears the back press of the row before. Without it the four true rows would make the
        // false ones after them fail.
        state.begin_tick();
        feed(cases[i].event);
        EXPECT_EQ(state.back_pressed(), cases[i].back) << "case " << i;
    }
    // Controller 3 sent no release for its back button, so it stays held over the later ticks,
    // although the press itself was reported for one tick.
    EXPECT_TRUE(state.pad_held(pad_button::back));
}

TEST_F(InputDevices, MouseIsPointerMinusOneInPixels) {
    // Pixels first, then window units: 2560 / 1280 = 2, so the click at 100, 50 must arrive as
    // 200, 100.
    devices.set_window_size(2560, 1440, 1280, 720);  // high DPI: two pixels per window unit
    feed(ev::mouse_button(true, 100, 50));
    const pointer* p = find_pointer(-1);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->pressed && p->held);
    EXPECT_EQ(p->position, (vec2{200, 100}));

    // The release comes in a later tick, so pressed and released are not mixed. The pointer is
    // still listed in the tick of its release, at the place where it was let go: 300 * 2 = 600 and
    // 200 * 2 = 400.
    state.begin_tick();
    feed(ev::mouse_motion(300, 200));
    feed(ev::mouse_button(false, 300, 200));
    p = find_pointer(-1);
    EXPECT_TRUE(p->released && !p->held);
    EXPECT_EQ(p->position, (vec2{600, 400}));
}

TEST_F(InputDevices, MouseCopiesOfTouchesAreIgnored) {
    // The last argument marks a mouse event made from a touch. If it were let through, one finger
    // would show up twice, as its own pointer and as pointer -1.
    feed(ev::mouse_button(true, 10, 10, true));
    EXPECT_TRUE(state.pointers().empty());
}

TEST_F(InputDevices, TouchesAreSeparatePointersInWindowPixels) {
    devices.set_window_size(1280, 720);
    // Fingers carry arbitrary ids (77, 99) and positions as fractions of the window. The ids
    // become the small pointer ids 0 and 1 in order of touching, and the fractions are scaled:
    // 0.25 * 1280 = 320 and 1 * 720 = 720.
    feed(ev::finger(finger_action::down, 77, 0.5f, 0.5f));
    feed(ev::finger(finger_action::down, 99, 0.25f, 1.f));
    ASSERT_NE(find_pointer(0), nullptr);
    ASSERT_NE(find_pointer(1), nullptr);
    EXPECT_EQ(find_pointer(0)->position, (vec2{640, 360}));
    EXPECT_EQ(find_pointer(1)->position, (vec2{320, 720}));
    EXPECT_TRUE(find_pointer(0)->held && find_pointer(1)->held);

    state.begin_tick();
    feed(ev::finger(finger_action::motion, 99, 0.5f, 0.25f));
    EXPECT_EQ(find_pointer(1)->position, (vec2{640, 180}));
    feed(ev::finger(finger_action::up, 77, 0.5f, 0.5f));
    // Finger 55 lands in the same tick in which 77 lifts. Pointer 0 still carries that release and
    // 1 is held, so the new finger gets 2; reusing 0 at once would hide the release from the game.
    feed(ev::finger(finger_action::down, 55, 0.f, 0.f));
    EXPECT_TRUE(find_pointer(0)->released);  // its release is still reported this tick
    ASSERT_NE(find_pointer(2), nullptr);
    EXPECT_TRUE(find_pointer(2)->pressed);

    state.begin_tick();
    // A tick later pointer 0 is free again, and the next finger takes it although 1 and 2 are
    // still down: the lowest free id is used.
    feed(ev::finger(finger_action::down, 56, 0.f, 0.f));
    ASSERT_NE(find_pointer(0), nullptr);
    EXPECT_TRUE(find_pointer(0)->pressed);
}

TEST_F(InputDevices, StickAxisHasADeadZoneAndRescales) {
    // The expected values fit a dead zone of 0.2 with the rest stretched over 0 to 1: 6553 / 32767
    // is just under 0.2 and gives 0, while 19660 / 32767 is 0.6 and gives (0.6 - 0.2) / 0.8 = 0.5.
    // The last row checks that the axis returns to 0.
    const struct {
        int raw;
        float axis;
    } cases[] = {{0, 0}, {3277, 0}, {6553, 0}, {19660, 0.5f}, {32767, 1}, {-32768, -1}, {-19660, -0.5f}, {0, 0}};
    for (const auto& c : cases) {
        feed(ev::controller_axis(4, "leftx", c.raw));
        EXPECT_NEAR(state.pad_axis_x(), c.axis, 1e-3) << "raw " << c.raw;
    }
    // The horizontal axis is back at 0 from the last row, so a full push on the other axis would
    // show if it leaked in. Controller 4 was not announced by an added event; its input alone
    // makes it known.
    feed(ev::controller_axis(4, "lefty", 32767));
    EXPECT_EQ(state.pad_axis_x(), 0);
    EXPECT_TRUE(state.has_controller());
}

TEST_F(InputDevices, DpadIsButtonsAndLeavesTheStickAxisAlone) {
    feed(ev::controller_axis(4, "leftx", 19660));
    // Left and right overlap on purpose: both are down after the second step. A d-pad that wrote
    // into the axis would disturb the half push of the stick in at least one of the four steps.
    const struct {
        const char* button;
        bool down;
    } steps[] = {{"dpleft", true}, {"dpright", true}, {"dpleft", false}, {"dpright", false}};
    for (const auto& s : steps) {
        feed(ev::controller_button(s.down, 4, s.button));
        EXPECT_NEAR(state.pad_axis_x(), 0.5f, 1e-3) << s.button << (s.down ? " down" : " up");
    }
    // No new tick has begun since the presses, so a press and its release within one tick still
    // report the release.
    EXPECT_TRUE(state.pad_up(pad_button::dpad_right));
    EXPECT_FALSE(state.pad_held(pad_button::dpad_left));
}

TEST_F(InputDevices, ControllerButtonsMapToPadButtons) {
    const struct {
        const char* sdl_name;
        pad_button expected;
    } cases[] = {{"a", pad_button::a},
                 {"b", pad_button::b},
                 {"x", pad_button::x},
                 {"y", pad_button::y},
                 {"back", pad_button::back},
                 {"start", pad_button::start},
                 {"leftshoulder", pad_button::left_shoulder},
                 {"rightshoulder", pad_button::right_shoulder},
                 {"dpup", pad_button::dpad_up},
                 {"dpdown", pad_button::dpad_down}};
    for (const auto& c : cases) {
        // Press and release share one tick here, and both edges must be seen: a quick tap between
        // two ticks is not lost.
        state.begin_tick();
        feed(ev::controller_button(true, 1, c.sdl_name));
        EXPECT_TRUE(state.pad_down(c.expected)) << c.sdl_name;
        feed(ev::controller_button(false, 1, c.sdl_name));
        EXPECT_TRUE(state.pad_up(c.expected)) << c.sdl_name;
    }
}

TEST_F(InputDevices, UnpluggingReleasesOnlyWhatNoOtherControllerHolds) {
    feed(ev::controller_button(true, 1, "a"));
    feed(ev::controller_button(true, 1, "x"));
    feed(ev::controller_axis(1, "leftx", 32767));
    feed(ev::controller_button(true, 2, "a"));
    feed(ev::controller_axis(2, "leftx", -19660));
    EXPECT_EQ(devices.controller_count(), 2);
    EXPECT_EQ(state.pad_axis_x(), 1);  // the first controller drives the axis

    // The new tick clears the presses, so the release of x seen below can come only from the
    // unplugging. Button a is held by controller 2 as well and must stay down.
    state.begin_tick();
    feed(ev::controller_removed(1));
    EXPECT_TRUE(state.pad_held(pad_button::a));
    EXPECT_TRUE(state.pad_up(pad_button::x));
    // Controller 2 sends nothing new here. Its last value, -19660 or -0.5 after rescaling, was
    // remembered and takes over when the controller driving the axis goes.
    EXPECT_NEAR(state.pad_axis_x(), -0.5f, 1e-3);

    feed(ev::controller_removed(2));
    EXPECT_FALSE(state.pad_held(pad_button::a));
    EXPECT_EQ(state.pad_axis_x(), 0);
    EXPECT_FALSE(state.has_controller());

    feed(ev::controller_added(0));  // no controller subsystem here: nothing to open
    EXPECT_EQ(devices.controller_count(), 0);
}

// Each way of going away from the app, and of coming back.
struct away_and_back {
    sdl_event away, back;
};
// Each pair must match, the second event undoing exactly the reason set by the first; a mismatched
// pair would leave the devices suspended for the next round.
std::vector<away_and_back> suspensions() {
    using ev::app_change;
    using ev::window_change;
    std::vector<away_and_back> out;
    out.push_back({ev::window(window_change::minimized), ev::window(window_change::restored)});
    out.push_back({ev::window(window_change::focus_lost), ev::window(window_change::focus_gained)});
    out.push_back({ev::window(window_change::hidden), ev::window(window_change::shown)});
    out.push_back({ev::app(app_change::will_enter_background), ev::app(app_change::did_enter_foreground)});
    return out;
}

TEST_F(InputDevices, SuspensionReleasesEverythingAndPausesAudio) {
    const auto cases = suspensions();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        state.begin_tick();
        tap_key("Left", true);
        feed(ev::mouse_button(true, 5, 5));
        feed(ev::controller_button(true, 1, "a"));
        feed(ev::controller_axis(1, "leftx", 32767));
        // Separates the presses from the suspension, so that the key release checked below is an
        // edge made by going away.
        state.begin_tick();

        EXPECT_TRUE(feed(cases[i].away));
        EXPECT_TRUE(devices.suspended());
        EXPECT_TRUE(state.key_up(key::left));
        EXPECT_FALSE(state.key_held(key::left));
        EXPECT_FALSE(state.pointers().front().held);
        EXPECT_FALSE(state.pad_held(pad_button::a));
        EXPECT_EQ(state.pad_axis_x(), 0);
        EXPECT_TRUE(audio::paused(audio::pause_reason::suspended));

        tap_key("Right", true);  // keys pressed elsewhere are not ours
        EXPECT_FALSE(state.key_held(key::right));

        // Coming back lifts the suspension and its audio pause together, and it does not bring the
        // old holds back.
        EXPECT_TRUE(feed(cases[i].back));
        EXPECT_FALSE(devices.suspended());
        EXPECT_FALSE(audio::paused_for_any_reason());
        feed(ev::controller_button(true, 1, "a"));  // the controller still works afterwards
        EXPECT_TRUE(state.pad_down(pad_button::a));
        // Lets go of what this round pressed, so that the next one starts with the button and the
        // mouse up.
        feed(ev::controller_button(false, 1, "a"));
        feed(ev::mouse_button(false, 5, 5));
    }
}

// An app away may be killed without a word: what the game saved is on disk by then.
TEST_F(InputDevices, SuspensionSavesTheSettings) {
    namespace fs = std::filesystem;
    std::string dir = (fs::temp_directory_path() / "input-save-XXXXXX").string();
    // Writes the chosen name over the six X's inside the string itself, so dir must be a mutable
    // string and names the real directory from here on.
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    ASSERT_TRUE(settings().open(dir));
    settings().set_write_delay({std::chrono::hours(1), std::chrono::hours(1)});  // only a flush saves
    const auto cases = suspensions();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        // A new value each round (1, 2, 3, 4), so a file left by the round before cannot pass for
        // a save made in this one.
        settings().set_int("money", int(i) + 1);
        feed(cases[i].away);
        EXPECT_FALSE(settings().dirty());
        // A second store reads the file afresh; asking the shared one would return its value from
        // memory and prove nothing about the disk. The default 0 equals none of the saved values.
        settings_store on_disk;
        on_disk.open(dir);
        EXPECT_EQ(on_disk.get_int("money", 0), int(i) + 1);
        feed(cases[i].back);
    }
    // The store behind settings() is shared, so the hour-long delay must not stay on it.
    settings().set_write_delay({});
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// Minimized and focus lost are two separate reasons: restoring the window removes one, and the
// devices stay suspended until the focus returns as well. The game's own pause is a third matter,
// kept apart from the suspension, and outlasts both.
TEST_F(InputDevices, ResumingKeepsTheGamesOwnPauseAndNeedsEveryReasonGone) {
    audio::set_paused(true);
    feed(ev::window(ev::window_change::minimized));
    feed(ev::window(ev::window_change::focus_lost));
    feed(ev::window(ev::window_change::restored));
    EXPECT_TRUE(devices.suspended());
    feed(ev::window(ev::window_change::focus_gained));
    EXPECT_FALSE(devices.suspended());
    EXPECT_FALSE(audio::paused(audio::pause_reason::suspended));
    EXPECT_TRUE(audio::paused());
}

}  // namespace
