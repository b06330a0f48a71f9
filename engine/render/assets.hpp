#pragma once
// Named pictures and animations the content registers at start-up; renderers and widgets refer
// to them by name.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/image.hpp"

namespace engine {

struct sprite_asset {
    std::string name;
    image pixels;
    float pixels_per_unit = 16;  // world size = pixels / pixels_per_unit
    vec2 pivot{0.5f, 0.5f};  // 0..1 from the bottom-left
    std::uint64_t version = 0;  // bumped when the pixels change (texture caches watch it)
};

struct animation_asset {
    std::string name;
    std::vector<std::string> frames;  // sprite names
    float fps = 8;
    bool loop = true;
};

namespace assets {
/// Adds or replaces a sprite.
void add_sprite(std::string name, image pixels, float pixels_per_unit = 16, vec2 pivot = {0.5f, 0.5f});
/// nullptr if unknown.
const sprite_asset* sprite(std::string_view name);
void add_animation(animation_asset a);
const animation_asset* animation(std::string_view name);
std::vector<std::string> sprite_names();
std::vector<std::string> animation_names();
}  // namespace assets

}  // namespace engine
