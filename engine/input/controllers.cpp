// The game-controller half of input_devices: connection, buttons and the stick axis.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/input/devices.hpp"
#include "engine/input/key_map.hpp"

namespace engine {

// Entries are made on demand, so a first button or axis event can add a controller whose handle is
// still null. The reference points into the vector and is good only until the next insertion or
// removal.
input_devices::controller& input_devices::controller_for(std::int32_t instance) {
    auto it = std::find_if(controllers_.begin(), controllers_.end(),
                           [&](const controller& c) { return c.instance == instance; });
    if (it != controllers_.end()) return *it;
    controllers_.push_back(controller{instance});
    target_.set_controller_count(controller_count());
    return controllers_.back();
}

// All controllers share one set of buttons in the target, so a release may be passed on only when
// this returns false.
bool input_devices::any_holds(pad_button b) const {
    return std::any_of(controllers_.begin(), controllers_.end(),
                       [&](const controller& c) { return c.held[std::size_t(b)]; });
}

void input_devices::update_axis() {
    if (controllers_.empty()) {
        target_.set_pad_axis_x(0);
        return;
    }
    // The stick alone: the d-pad's buttons are read as buttons (the game may rebind them).
    target_.set_pad_axis_x(controllers_.front().stick);
}

bool input_devices::on_controller_added(int device_index) {
    // Without SDL's controller subsystem there is nothing to open (and SDL must not be asked).
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) || !SDL_IsGameController(device_index)) return true;
    SDL_GameController* gc = SDL_GameControllerOpen(device_index);
    if (!gc) {
        log::warn("input: controller ", device_index, " cannot be opened (", SDL_GetError(), ")");
        return true;
    }
    // Filed under the instance id, not the device index, because button, axis and removal events
    // carry the instance id.
    controller& c = controller_for(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc)));
    if (c.handle) {
        SDL_GameControllerClose(gc);  // already ours: give back the extra reference
        return true;
    }
    c.handle = gc;
    const char* name = SDL_GameControllerName(gc);
    log::print("input: controller connected: ", name ? name : "unnamed");
    return true;
}

bool input_devices::on_controller_removed(std::int32_t instance) {
    auto it = std::find_if(controllers_.begin(), controllers_.end(),
                           [&](const controller& c) { return c.instance == instance; });
    if (it == controllers_.end()) return true;
    if (it->handle) SDL_GameControllerClose(static_cast<SDL_GameController*>(it->handle));
    // Copied before the erase destroys the entry; any_holds below then sees only the controllers
    // that remain.
    const auto held = it->held;
    controllers_.erase(it);
    // With two controllers holding a, and the removed one also holding x, only x is released: the
    // other still holds a.
    for (std::size_t i = 0; i < pad_button_count; ++i)
        if (held[i] && !any_holds(pad_button(i))) target_.pad_release(pad_button(i));
    target_.set_controller_count(controller_count());
    // The removed controller may have driven the axis. The next in connection order takes over
    // with its stored tilt, or the axis goes to 0 if none is left.
    update_axis();
    log::line("input: controller disconnected");
    return true;
}

bool input_devices::on_button(std::int32_t instance, int button, bool down) {
    const auto b = pad_button_from_sdl(button);
    if (!b) return true;
    controller& c = controller_for(instance);
    c.held[std::size_t(*b)] = down;
    if (down) {
        // When another controller already holds the button, pad_press ignores this, so no second
        // press is reported.
        target_.pad_press(*b);
    } else if (!any_holds(*b)) {
        target_.pad_release(*b);
    }
    return true;
}

bool input_devices::on_axis(std::int32_t instance, int axis, int value) {
    if (axis != SDL_CONTROLLER_AXIS_LEFTX) return true;
    controller& c = controller_for(instance);
    // SDL's range is -32768 to 32767, so full left comes out just below -1 before the clamp.
    const float v = std::clamp(float(value) / 32767.f, -1.f, 1.f);
    const float tilt = std::abs(v);
    // With a dead zone of 0.2, a value of 19660 is a tilt of about 0.6 and gives (0.6 - 0.2) / 0.8
    // = 0.5; copysign then restores the direction.
    c.stick = tilt <= dead_zone_ ? 0.f : std::copysign((tilt - dead_zone_) / (1 - dead_zone_), v);
    update_axis();
    return true;
}

}  // namespace engine
