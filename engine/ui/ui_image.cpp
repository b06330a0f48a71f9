#include "engine/ui/ui_image.hpp"

#include <algorithm>

#include "engine/render/assets.hpp"

namespace engine {

void ui_image::set_sprite(std::string_view name) {
    if (name == sprite_) return;
    sprite_.assign(name);  // in the room the last name had
    sprite_cache_ = nullptr;
}

void ui_image::set_state_look(color tint, std::string sprite_override) {
    state_tint_ = tint;
    if (sprite_override != state_sprite_) {
        state_sprite_ = std::move(sprite_override);
        state_cache_ = nullptr;
    }
}

// Sprite addresses stay the same when content replaces a sprite, so the cache only waits for
// names that were not registered yet.
const sprite_asset* ui_image::resolve(const std::string& name, const sprite_asset*& cache) const {
    if (!cache && !name.empty()) cache = assets::sprite(name);
    return cache;
}

const sprite_asset* ui_image::current_sprite() const {
    if (!state_sprite_.empty())
        if (auto* s = resolve(state_sprite_, state_cache_)) return s;
    return resolve(sprite_, sprite_cache_);
}

bool ui_image::sprite_missing() const { return !sprite_.empty() && !current_sprite(); }

canvas_rect bled_rect(canvas_rect r, const canvas_rect& screen) {
    constexpr float near = 0.5f;  // canvas units: an edge this close to the area's lies on it
    const canvas_rect a = canvas::area();
    if (r.min.x <= a.min.x + near) r.min.x = std::min(r.min.x, screen.min.x);
    if (r.min.y <= a.min.y + near) r.min.y = std::min(r.min.y, screen.min.y);
    if (r.max.x >= a.max.x - near) r.max.x = std::max(r.max.x, screen.max.x);
    if (r.max.y >= a.max.y - near) r.max.y = std::max(r.max.y, screen.max.y);
    return r;
}

}  // namespace engine
