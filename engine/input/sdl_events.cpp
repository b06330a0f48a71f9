/*
 * Builds SDL events from plain values, with names in place of SDL's codes, in the form
 * input_devices::handle_event reads. Each function fills an sdl_event through the ev view and
 * returns it by value. Nothing is put on SDL's own queue, so the caller must pass the result on.
 */
#include "engine/input/sdl_events.hpp"

#include <SDL.h>

#include <string>

namespace engine::sdl_events {

namespace {
// Stops the build if an SDL_Event needs more than 64 bytes or stricter alignment than 8.
static_assert(sizeof(SDL_Event) <= 64 && alignof(SDL_Event) <= 8);

// A view into the caller's buffer, not a copy: writes land in e, and the reference is good only as
// long as e.
SDL_Event& ev(sdl_event& e) { return *static_cast<SDL_Event*>(e.data()); }

Uint32 type_for(finger_action a) {
    switch (a) {
        case finger_action::down: return SDL_FINGERDOWN;
        case finger_action::motion: return SDL_FINGERMOTION;
        default: return SDL_FINGERUP;
    }
}
}  // namespace

// An empty scancode_name means the key's own name is used for both codes; giving a different one
// imitates another keyboard layout.
sdl_event key(bool down, std::string_view key_name, std::string_view scancode_name, bool repeat, bool alt) {
    sdl_event out;
    auto& e = ev(out);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    // Copied into a std::string because SDL wants a terminated string, which a string_view does
    // not promise.
    e.key.keysym.sym = SDL_GetKeyFromName(std::string(key_name).c_str());
    e.key.keysym.scancode =
        SDL_GetScancodeFromName(std::string(scancode_name.empty() ? key_name : scancode_name).c_str());
    // Alt with Return is one of the full-screen combinations that handle_event keeps from the
    // game.
    e.key.keysym.mod = alt ? KMOD_LALT : KMOD_NONE;
    return out;
}

sdl_event mouse_button(bool down, int x, int y, bool from_touch) {
    sdl_event out;
    auto& e = ev(out);
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    // Marked as a touch copy, the event is ignored by handle_event; otherwise it comes from mouse
    // 0.
    e.button.which = from_touch ? SDL_TOUCH_MOUSEID : 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return out;
}

sdl_event mouse_motion(int x, int y) {
    sdl_event out;
    auto& e = ev(out);
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return out;
}

sdl_event finger(finger_action action, std::int64_t finger_id, float x, float y) {
    sdl_event out;
    auto& e = ev(out);
    e.type = type_for(action);
    // Any id but SDL_MOUSE_TOUCHID would do, since handle_event drops touches that carry that one.
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger_id;
    // Fractions of the drawable from 0 to 1, unlike the window coordinates of the mouse events.
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = action == finger_action::up ? 0.f : 1.f;
    return out;
}

sdl_event controller_added(int device_index) {
    sdl_event out;
    ev(out).type = SDL_CONTROLLERDEVICEADDED;
    // Here SDL means the device index; in the removal, button and axis events the same field holds
    // the instance id.
    ev(out).cdevice.which = device_index;
    return out;
}

sdl_event controller_removed(int instance_id) {
    sdl_event out;
    ev(out).type = SDL_CONTROLLERDEVICEREMOVED;
    ev(out).cdevice.which = instance_id;
    return out;
}

sdl_event controller_button(bool down, int instance_id, std::string_view button_name) {
    sdl_event out;
    auto& e = ev(out);
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = instance_id;
    // An unknown name gives -1, which becomes 255 and matches no SDL button.
    e.cbutton.button = Uint8(SDL_GameControllerGetButtonFromString(std::string(button_name).c_str()));
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return out;
}

sdl_event controller_axis(int instance_id, std::string_view axis_name, int value) {
    sdl_event out;
    auto& e = ev(out);
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = instance_id;
    e.caxis.axis = Uint8(SDL_GameControllerGetAxisFromString(std::string(axis_name).c_str()));
    // Limited before the narrowing: 40000 becomes 32767, where a bare cast would wrap to -25536.
    e.caxis.value = Sint16(value < -32768 ? -32768 : value > 32767 ? 32767 : value);
    return out;
}

sdl_event window(window_change change) {
    // Looked up by the enumerator's value, so the order must follow window_change.
    static constexpr Uint8 ids[] = {SDL_WINDOWEVENT_MINIMIZED,    SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_LOST,
                                    SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_HIDDEN,   SDL_WINDOWEVENT_SHOWN};
    sdl_event out;
    ev(out).type = SDL_WINDOWEVENT;
    ev(out).window.event = ids[int(change)];
    return out;
}

sdl_event app(app_change change) {
    // Must follow the order of app_change in the same way.
    static constexpr Uint32 ids[] = {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND,
                                     SDL_APP_WILLENTERFOREGROUND, SDL_APP_DIDENTERFOREGROUND};
    sdl_event out;
    ev(out).type = ids[int(change)];
    return out;
}

}  // namespace engine::sdl_events
