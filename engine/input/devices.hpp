#pragma once
// Keyboard, mouse, touch and game controllers: SDL events turned into the game's input state.
// Also the app's focus: minimised, in the background or without focus, the app is suspended.
//
// How the loop drives it, each drawn frame:
//   1. every pending SDL event goes to handle_event (all of a frame's events are fed before
//      its first tick, so that tick sees them);
//   2. if suspended(), no tick runs (the events keep coming: resuming is one of them);
//   3. otherwise for each tick due: scene.tick(), then input().begin_tick(). Clearing after
//      each tick that ran (never on a frame that ran none) gives every press to exactly one tick.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/input/input_state.hpp"

namespace engine {

/// The bridge from SDL's event queue to one input_state.
class input_devices {
public:
    /// Feeds `target` (the game's input by default); it must outlive this object.
    explicit input_devices(input_state& target = input());
    /// Closes the controllers it opened: destroy before SDL_Quit.
    ~input_devices();
    input_devices(const input_devices&) = delete;
    input_devices& operator=(const input_devices&) = delete;

    /// One SDL event: pass an `SDL_Event*`. True if it was an input or app-state event and was
    /// used (a window resize, quit and the like are left to the loop). Input that arrives while
    /// suspended is dropped. Controllers are opened here on SDL_CONTROLLERDEVICEADDED, which needs
    /// SDL's game controller subsystem; events from a controller not opened here (a script,
    /// a test) are taken as coming from a newly connected one.
    bool handle_event(const void* sdl_event);

    /// The drawable size in pixels (touches arrive as 0..1 of it) and, when the window's own
    /// coordinates differ (high DPI), its size in those, so mouse positions come out in pixels.
    /// Starts at 1280 × 720.
    void set_window_size(int pixel_width, int pixel_height, int point_width = 0, int point_height = 0);

    /// Stick tilt (0..1 of full) under which the axis reads 0; beyond it the axis is rescaled
    /// to run from 0 to 1. 0.2 unless set.
    void set_dead_zone(float dead_zone);
    /// The dead zone in use, 0..0.95.
    float dead_zone() const { return dead_zone_; }

    /// Minimised, in the background or without focus: the loop runs no tick. Entering it
    /// releases every held input and pauses the audio for the reason `suspended`; leaving it
    /// lifts that reason only, so a pause the game made itself stays.
    bool suspended() const { return suspend_reasons_ != 0; }

    /// A web page held upright on a phone (it asks to be turned sideways): suspended, as when
    /// hidden, until it is turned back.
    void set_turned_away(bool on) { set_suspended(turned_away, on); }
    /// The page was hidden, told the moment it happened (the browser draws no frame until it is
    /// shown again, and then the hide and the return come in one batch): suspended at once, as by
    /// a hidden window; the window's own "shown" ends it.
    void set_hidden_now() { set_suspended(minimised, true); }

    /// Controllers connected (or heard from) and not removed.
    int controller_count() const { return int(controllers_.size()); }

private:
    struct controller {
        std::int32_t instance = -1;
        void* handle = nullptr;  // SDL_GameController, or null when not opened here
        std::array<bool, pad_button_count> held{};
        float stick = 0;  // after the dead zone
    };
    enum suspend_reason : std::uint8_t { minimised = 1, background = 2, unfocused = 4, turned_away = 8 };

    bool on_key(std::int32_t keycode, int scancode, bool down, bool repeat);
    bool on_controller_added(int device_index);
    bool on_controller_removed(std::int32_t instance);
    bool on_button(std::int32_t instance, int button, bool down);
    bool on_axis(std::int32_t instance, int axis, int value);
    enum class finger_step : std::uint8_t { down, motion, up };
    bool on_finger(finger_step step, std::int64_t finger_id, float x, float y);
    bool on_window(int change);
    void set_suspended(std::uint8_t reason, bool on);
    controller& controller_for(std::int32_t instance);
    bool any_holds(pad_button b) const;
    void update_axis();
    int finger_slot(std::int64_t finger_id, bool create);
    vec2 mouse_position(int x, int y) const;

    input_state& target_;
    std::vector<controller> controllers_;  // connection order: the first drives the axis
    std::vector<std::pair<std::int64_t, int>> fingers_;  // SDL finger id → pointer id
    int pixel_w_ = 1280, pixel_h_ = 720, point_w_ = 1280, point_h_ = 720;
    float dead_zone_ = 0.2f;
    vec2 mouse_at_{};  // where the mouse was last seen, target pixels (the wheel turns there)
    std::uint8_t suspend_reasons_ = 0;
};

}  // namespace engine
