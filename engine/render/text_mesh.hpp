#pragma once
// Text placed in the world (score pop-ups, the start count).
#include <string>

#include "engine/core/math.hpp"
#include "engine/render/world_drawable.hpp"

namespace engine {

/// A line (or lines, split at '\n') of UTF-8 text anchored at its object's world position,
/// vertically centred there. Follows the object's angle about z; its y scale sets the height and
/// its x scale, relative to that, stretches the text sideways; never mirrored.
class text_mesh : public world_drawable {
public:
    text_mesh() = default;
    /// A text of `size` world units of glyph height.
    explicit text_mesh(std::string t, float size = 0.5f) : text(std::move(t)), character_size(size) {}

    /// UTF-8; Latin and Chinese may be mixed.
    std::string text;
    /// Multiplies the white glyphs, alpha included.
    engine::color color{1, 1, 1, 1};
    /// Glyph height (the font's em size) in world units.
    float character_size = 0.5f;
    /// -1: left edge at the anchor, 0: centred on it, 1: right edge at it.
    int align = 0;
};

}  // namespace engine
