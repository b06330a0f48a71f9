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
    const void* get() const { return bytes_.data(); }
    void* data() { return bytes_.data(); }

private:
    alignas(8) std::array<unsigned char, 64> bytes_{};
};

namespace sdl_events {

/// A key by SDL's key name; its scancode by `scancode_name`, or by the key name when empty.
sdl_event key(bool down, std::string_view key_name, std::string_view scancode_name = {}, bool repeat = false);
/// The left mouse button at window coordinates; `from_touch` marks it as SDL's copy of a touch.
sdl_event mouse_button(bool down, int x, int y, bool from_touch = false);
sdl_event mouse_motion(int x, int y);

enum class finger_action : std::uint8_t { down, motion, up };
/// A finger at normalised window coordinates 0..1.
sdl_event finger(finger_action action, std::int64_t finger_id, float x, float y);

/// `device_index` as SDL numbers devices on connection; the others carry the instance id.
sdl_event controller_added(int device_index);
sdl_event controller_removed(int instance_id);
sdl_event controller_button(bool down, int instance_id, std::string_view button_name);
/// `value` in SDL's range -32768..32767.
sdl_event controller_axis(int instance_id, std::string_view axis_name, int value);

enum class window_change : std::uint8_t { minimized, restored, focus_lost, focus_gained, hidden, shown };
sdl_event window(window_change change);
enum class app_change : std::uint8_t { will_enter_background, did_enter_background,
                                       will_enter_foreground, did_enter_foreground };
sdl_event app(app_change change);

}  // namespace sdl_events

}  // namespace engine
