#pragma once
// A sprite in the world, sized by its image and the object's scale, turned by its rotation.
#include <string>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/render/world_drawable.hpp"

namespace engine {

struct sprite_asset;

/// Draws a named sprite of engine::assets at its object's world position (the sprite's pivot
/// sits there). World size = image pixels / pixels_per_unit × the object's lossy scale; a
/// negative scale mirrors along that axis. The angle is the object's rotated x axis seen in the
/// plane; a rotation that turns the object's face away (180° about y) mirrors it horizontally.
class sprite_renderer : public world_drawable {
public:
    sprite_renderer() = default;
    /// Shows the named sprite of engine::assets.
    explicit sprite_renderer(std::string_view sprite_name) { set_sprite(sprite_name); }

    /// Looks the sprite up by name; an unknown name draws nothing (logged when first asked for).
    void set_sprite(std::string_view name);
    /// A sprite straight from the asset registry (nullptr: nothing).
    void set_sprite(const sprite_asset* s);
    const sprite_asset* sprite() const { return sprite_; }
    /// The name last asked for (even if unknown).
    std::string_view sprite_name() const { return name_; }

    /// Multiplies the sprite's colours, alpha included.
    engine::color color{1, 1, 1, 1};
    /// Mirrors the image about the pivot, left to right / top to bottom.
    bool flip_x = false;
    bool flip_y = false;

private:
    const sprite_asset* sprite_ = nullptr;
    // Blocks change their sprite as they crack: the name's storage is recycled, not taken anew.
    std::basic_string<char, std::char_traits<char>, recycling_allocator<char>> name_;
};

}  // namespace engine
