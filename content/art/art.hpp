#pragma once
// The game's sprites: all generated in code, built once on first use and kept for the whole run.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/image.hpp"

namespace content::art {

/// World sprites are drawn at 16 pixels to one world unit (a block is 16 × 16).
constexpr float pixels_per_unit = 16.f;

/// The sprite of that name. Throws std::out_of_range, naming it, if there is none.
const engine::image& sprite(std::string_view name);
bool has_sprite(std::string_view name);
/// Every sprite name, in a stable order (grouped: blocks, characters, items, effects, scenery, UI).
const std::vector<std::string>& sprite_names();

/// A sequence of sprite frames.
struct animation {
    std::vector<std::string> frames;
    float fps = 8.f;
    bool loop = true;
};

/// The animation of that name, or nullptr.
const animation* find_animation(std::string_view name);
const std::vector<std::string>& animation_names();

/// Every sprite laid out in a grid with gaps on a dark checker, scaled up by nearest neighbour.
engine::image contact_sheet(int scale);
/// The same, for the sprites whose names start with `prefix` only (an empty prefix takes all).
engine::image contact_sheet(int scale, std::string_view prefix);

}  // namespace content::art
