/*
 * Translates SDL codes into the game's enums by range arithmetic for letters, digits and function
 * keys, and by switch for the rest. Keys are tried by keycode first, which follows the keyboard
 * layout, and then by scancode, which follows the physical position.
 */
#include "engine/input/key_map.hpp"

#include <SDL.h>

namespace engine {

namespace {
// Relies on `key` listing each run without gaps. For SDLK_c the distance from SDLK_a is 2, and
// `key::a` is 1, so the result is 3, `key::c`.
key offset(key first, int i) { return key(int(first) + i); }

key from_keycode(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return offset(key::a, k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return offset(key::num0, k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return offset(key::f1, k - SDLK_F1);
    switch (k) {
        case SDLK_LEFT: return key::left;
        case SDLK_RIGHT: return key::right;
        case SDLK_UP: return key::up;
        case SDLK_DOWN: return key::down;
        case SDLK_SPACE: return key::space;
        case SDLK_RETURN:
        // The keypad's Enter is not told apart from the main one.
        case SDLK_KP_ENTER: return key::enter;
        case SDLK_ESCAPE: return key::escape;
        case SDLK_BACKSPACE: return key::backspace;
        case SDLK_TAB: return key::tab;
        case SDLK_LSHIFT: return key::lshift;
        case SDLK_RSHIFT: return key::rshift;
        case SDLK_LCTRL: return key::lctrl;
        case SDLK_RCTRL: return key::rctrl;
        case SDLK_LALT: return key::lalt;
        case SDLK_RALT: return key::ralt;
        default: return key::none;
    }
}

// Covers letters and digits only, since those are the keys whose keycodes vary with the layout.
key from_scancode(int s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return offset(key::a, s - SDL_SCANCODE_A);
    // Scancodes run 1..9 then 0.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return offset(key::num1, s - SDL_SCANCODE_1);
    if (s == SDL_SCANCODE_0) return key::num0;
    return key::none;
}
}  // namespace

key key_from_sdl(std::int32_t keycode, int scancode) {
    const key k = from_keycode(SDL_Keycode(keycode));
    // On a Russian layout the key in the A position sends a Cyrillic keycode, which matches
    // nothing, so its scancode gives `key::a`. On a French one the same position sends SDLK_q, and
    // the keycode wins: `key::q`.
    return k != key::none ? k : from_scancode(scancode);
}

std::optional<pad_button> pad_button_from_sdl(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return pad_button::a;
        case SDL_CONTROLLER_BUTTON_B: return pad_button::b;
        case SDL_CONTROLLER_BUTTON_X: return pad_button::x;
        case SDL_CONTROLLER_BUTTON_Y: return pad_button::y;
        case SDL_CONTROLLER_BUTTON_BACK: return pad_button::back;
        case SDL_CONTROLLER_BUTTON_START: return pad_button::start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return pad_button::left_shoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return pad_button::right_shoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return pad_button::dpad_up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return pad_button::dpad_down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return pad_button::dpad_left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return pad_button::dpad_right;
        // Buttons without a counterpart, such as the guide button or stick clicks, give nothing,
        // and `on_button` then ignores them.
        default: return std::nullopt;
    }
}

}  // namespace engine
