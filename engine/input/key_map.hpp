#pragma once
// Engine-internal: SDL's key and controller codes (passed as plain integers) to the game's own.
#include <cstdint>
#include <optional>

#include "engine/input/input_state.hpp"

namespace engine {

/// The game's key for an SDL keycode; for a key whose keycode is not Latin (another keyboard
/// layout) the physical position (scancode) decides. key::none for keys the game does not know.
key key_from_sdl(std::int32_t keycode, int scancode);

/// The game's button for an SDL_GameControllerButton; nothing for the others.
std::optional<pad_button> pad_button_from_sdl(int button);

}  // namespace engine
