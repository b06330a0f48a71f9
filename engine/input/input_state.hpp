#pragma once
// What the player did this tick, in one place. Devices (keyboard, mouse, touch, controllers) or a
// replayed script fill it before the tick; widgets and game code read it.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

/// Keys the game knows. Letters and digits by name; the rest as listed.
// clang-format off
enum class key : std::uint8_t {
    none, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z,
    num0, num1, num2, num3, num4, num5, num6, num7, num8, num9,
    left, right, up, down, space, enter, escape, backspace, tab, lshift, rshift, lctrl, rctrl,
    lalt, ralt, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
    count
};
// clang-format on
constexpr std::size_t key_count = std::size_t(key::count);
/// "a", "space", "left", ... ; key::none for unknown names.
key key_from_name(std::string_view name);
std::string_view key_name(key k);

/// Buttons of a game controller, in the usual layout.
enum class pad_button : std::uint8_t {
    a,
    b,
    x,
    y,
    back,
    start,
    left_shoulder,
    right_shoulder,
    dpad_up,
    dpad_down,
    dpad_left,
    dpad_right,
    count
};
constexpr std::size_t pad_button_count = std::size_t(pad_button::count);

/// A finger or the mouse. Positions are window pixels from the top-left.
struct pointer {
    int id = 0;  // the mouse is -1; touches count from 0
    vec2 position{};
    bool pressed = false;  // went down this tick
    bool released = false;  // came up this tick
    bool held = false;  // down now
    bool cancelled = false;  // its release was forced (focus lost): it ends nothing with a click
};

class input_state {
public:
    /// Key went down / came up this tick, or is held now.
    bool key_down(key k) const { return down_[std::size_t(k)]; }
    bool key_up(key k) const { return up_[std::size_t(k)]; }
    bool key_held(key k) const { return held_[std::size_t(k)]; }

    bool pad_down(pad_button b) const { return pad_down_[std::size_t(b)]; }
    bool pad_up(pad_button b) const { return pad_up_[std::size_t(b)]; }
    bool pad_held(pad_button b) const { return pad_held_[std::size_t(b)]; }
    /// The keys and buttons that came up this tick were let go by `release_all` (focus lost),
    /// not by the player: a button they end does not click.
    bool releases_forced() const { return forced_; }
    /// The left stick's horizontal axis of the first controller, -1..1 (0 without one).
    float pad_axis_x() const { return pad_axis_x_; }
    bool has_controller() const { return controllers_ > 0; }

    /// A joystick value set by a script or a bot (replays, automated players); 0 when none.
    /// Joysticks take it like any other source of the axis, without a dead zone.
    float script_axis() const { return script_axis_; }
    void set_script_axis(float v) { script_axis_ = v; }

    const std::vector<pointer>& pointers() const { return pointers_; }
    /// The back key (Escape, a controller's Back, Android's back) went down this tick.
    bool back_pressed() const { return back_; }
    /// The back key went down this tick and no screen has taken it yet (the UI gives it to the
    /// topmost screen that closes on it; what is left is the game's).
    bool back_free() const { return back_ && !back_taken_; }
    /// A screen has acted on this tick's back key.
    void take_back() const { back_taken_ = true; }
    /// Any key, controller button, mouse button or finger went down this tick, or the back key.
    bool anything_went_down() const;
    /// The mouse wheel this tick: notches turned (positive away from the player, to scroll up)
    /// and where the mouse was, target pixels; 0 notches when it did not turn.
    float wheel_notches() const { return wheel_; }
    vec2 wheel_position() const { return wheel_at_; }
    /// A finger (a pointer other than the mouse, -1) has touched the screen since this state
    /// was made.
    bool touch_seen() const { return touch_seen_; }

    // --- feeding (devices and replays) ---
    // A press means the same whoever feeds it: Escape, and a controller's Back and B, are also
    // the back key (press_back is the back key alone: a phone's back button).
    /// Clears the went-down/came-up flags and releases finished pointers; call before feeding a tick.
    void begin_tick();
    void press(key k);
    void release(key k);
    void pad_press(pad_button b);
    void pad_release(pad_button b);
    void set_pad_axis_x(float v) { pad_axis_x_ = v; }
    void set_controller_count(int n) { controllers_ = n; }
    void pointer_down(int id, vec2 pos);
    void pointer_move(int id, vec2 pos);
    void pointer_up(int id, vec2 pos);
    void press_back() { back_ = true; }
    void turn_wheel(vec2 at, float notches) {
        wheel_ += notches;
        wheel_at_ = at;
    }
    /// Everything up, no pointers (focus lost); these releases click nothing.
    void release_all();

private:
    std::array<bool, key_count> down_{}, up_{}, held_{};
    std::array<bool, pad_button_count> pad_down_{}, pad_up_{}, pad_held_{};
    float pad_axis_x_ = 0;
    bool forced_ = false;
    float script_axis_ = 0;
    int controllers_ = 0;
    std::vector<pointer> pointers_;
    bool back_ = false;
    mutable bool back_taken_ = false;
    float wheel_ = 0;
    vec2 wheel_at_{};  // a flag of this tick's routing, not of the input itself
    bool touch_seen_ = false;
};

/// The input of the running game.
input_state& input();

}  // namespace engine
