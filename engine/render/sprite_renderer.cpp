/*
 * Keeps a drawable's sprite pointer in step with the name it was asked for, so repeating the name
 * of a sprite already found costs a comparison and no lookup.
 */
#include "engine/render/sprite_renderer.hpp"

#include "engine/core/log.hpp"
#include "engine/render/assets.hpp"

namespace engine {

void sprite_renderer::set_sprite(std::string_view name) {
    if (name == name_) {
        if (!sprite_ && !name.empty()) sprite_ = assets::sprite(name);  // it may have been added since
        return;
    }
    // Stored even when the lookup fails, so repeating an unknown name takes the branch above and
    // logs nothing.
    name_.assign(name.data(), name.size());
    sprite_ = name.empty() ? nullptr : assets::sprite(name);
    if (!sprite_ && !name.empty()) log::warn("sprite_renderer: no sprite named '", name_, "'");
}

void sprite_renderer::set_sprite(const sprite_asset* s) {
    sprite_ = s;
    if (s) {
        name_.assign(s->name.data(), s->name.size());
    } else {
        name_.clear();
    }
}

}  // namespace engine
