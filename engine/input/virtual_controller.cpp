/*
 * Attaches a virtual joystick to SDL and presses its buttons. If attaching or opening fails,
 * stick_ stays null, error_ holds the reason and set does nothing.
 */
#include "engine/input/virtual_controller.hpp"

#include <SDL.h>

#include "engine/input/key_map.hpp"

namespace engine {

virtual_controller::virtual_controller() {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        error_ = "SDL's controller subsystem is not started";
        return;
    }
    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index_ < 0) {
        error_ = SDL_GetError();
        return;
    }
    stick_ = SDL_JoystickOpen(index_);
    if (!stick_) {
        error_ = SDL_GetError();
        // An attached device that cannot be opened is detached here, and index_ returns to -1 so
        // the destructor does not detach it again.
        SDL_JoystickDetachVirtual(index_);
        index_ = -1;
    }
}

virtual_controller::~virtual_controller() {
    if (stick_) SDL_JoystickClose(static_cast<SDL_Joystick*>(stick_));
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
}

void virtual_controller::set(pad_button b, bool down) {
    if (!stick_) return;
    // The mapping runs from SDL to pad_button, so the inverse is a search: the first match is
    // used, and no match changes nothing.
    for (int sdl = 0; sdl < SDL_CONTROLLER_BUTTON_MAX; ++sdl)
        if (pad_button_from_sdl(sdl) == b) {
            SDL_JoystickSetVirtualButton(static_cast<SDL_Joystick*>(stick_), sdl, down ? SDL_PRESSED : SDL_RELEASED);
            SDL_JoystickUpdate();  // SDL queues the change as the controller's event
            return;
        }
}

}  // namespace engine
