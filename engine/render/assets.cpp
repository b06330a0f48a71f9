/*
 * Holds sprites and animations in two process-wide tables keyed by name and gives out plain
 * pointers to the entries. An entry has its own heap block, overwritten on replacement and never
 * erased, so a pointer stays good until the tables are destroyed at exit and then shows the new
 * content.
 */
#include "engine/render/assets.hpp"

#include <map>

namespace engine {
namespace {
struct registry {
    std::map<std::string, std::unique_ptr<sprite_asset>, std::less<>> sprites;
    std::map<std::string, std::unique_ptr<animation_asset>, std::less<>> animations;
    std::uint64_t version = 0;
};
registry& reg() {
    static registry r;
    return r;
}
}  // namespace

void assets::add_sprite(std::string name, image pixels, float ppu, vec2 pivot) {
    auto& slot = reg().sprites[name];
    if (!slot) slot = std::make_unique<sprite_asset>();  // keep the address stable on replace
    slot->name = std::move(name);
    slot->pixels = std::move(pixels);
    // Zero, a negative value or NaN becomes 16, so dividing by it stays valid.
    slot->pixels_per_unit = ppu > 0 ? ppu : 16;
    slot->pivot = pivot;
    // One counter serves all sprites: add A (1), add B (2), replace A (3).
    slot->version = ++reg().version;
}

const sprite_asset* assets::sprite(std::string_view name) {
    auto it = reg().sprites.find(name);
    return it == reg().sprites.end() ? nullptr : it->second.get();
}

void assets::add_animation(animation_asset a) {
    auto& slot = reg().animations[a.name];
    // An animator showing this animation keeps its pointer and elapsed time, and takes its next
    // frame from the new list.
    if (!slot) slot = std::make_unique<animation_asset>();
    *slot = std::move(a);
}

const animation_asset* assets::animation(std::string_view name) {
    auto it = reg().animations.find(name);
    return it == reg().animations.end() ? nullptr : it->second.get();
}

std::vector<std::string> assets::sprite_names() {
    std::vector<std::string> out;
    for (auto& [k, v] : reg().sprites) out.push_back(k);
    return out;
}

std::vector<std::string> assets::animation_names() {
    std::vector<std::string> out;
    for (auto& [k, v] : reg().animations) out.push_back(k);
    return out;
}

}  // namespace engine
