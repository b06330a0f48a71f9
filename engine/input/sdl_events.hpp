#pragma once
// SDL events built in code, for tests and scripted runs that drive input_devices without a
// window or a device. Keys, buttons and axes are named as SDL names them ("Left Shift",
// "AC Back", "dpleft", "leftx"), so the mapping under test is not used to build its own input.
#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

/// Storage for one SDL_Event; hand `get()` to input_devices::handle_event.
class sdl_event {
public:
    /// The SDL_Event, as handle_event takes it.
    const void* get() const { return bytes_.data(); }
    /// The SDL_Event, for the builders to fill.
    void* data() { return bytes_.data(); }

private:
    alignas(8) std::array<unsigned char, 64> bytes_{};
};

namespace sdl_events {

/// A key by SDL's key name; its scancode by `scancode_name`, or by the key name when empty;
/// `alt`: with an Alt key held.
sdl_event key(bool down, std::string_view key_name, std::string_view scancode_name = {}, bool repeat = false,
              bool alt = false);
/// The left mouse button at window coordinates; `from_touch` marks it as SDL's copy of a touch.
sdl_event mouse_button(bool down, int x, int y, bool from_touch = false);
/// The mouse moved to window coordinates.
sdl_event mouse_motion(int x, int y);

/// What a finger did.
enum class finger_action : std::uint8_t { down, motion, up };
/// A finger at normalised window coordinates 0..1.
sdl_event finger(finger_action action, std::int64_t finger_id, float x, float y);

/// `device_index` as SDL numbers devices on connection; the others carry the instance id.
sdl_event controller_added(int device_index);
/// The controller with that instance id was unplugged.
sdl_event controller_removed(int instance_id);
/// A button by SDL's name ("a", "back", "dpleft", ...).
sdl_event controller_button(bool down, int instance_id, std::string_view button_name);
/// `value` in SDL's range -32768..32767.
sdl_event controller_axis(int instance_id, std::string_view axis_name, int value);

/// Window events that touch suspension.
enum class window_change : std::uint8_t { minimized, restored, focus_lost, focus_gained, hidden, shown };
/// A window event of that kind.
sdl_event window(window_change change);
/// Mobile app life-cycle events.
enum class app_change : std::uint8_t {
    will_enter_background,
    did_enter_background,
    will_enter_foreground,
    did_enter_foreground
};
/// An app life-cycle event of that kind.
sdl_event app(app_change change);

}  // namespace sdl_events

}  // namespace engine
