/*
 * Fades a sprite to nothing while raising its z from 0.1 to 0.5, then deactivates the object, so
 * that Color_a_lerp can show the same object again. The sprite handle is looked up once and
 * checked at each use.
 */
#include "player/afterimage.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"

namespace game {

void player4_idol::on_enable() {
    if (!_sprite) _sprite = engine::handle_of(object().get_component<engine::sprite_renderer>());
}

void player4_idol::Color_a_lerp(float time) {
    object().set_active(true);
    const engine::vec3 p = object().position();
    object().set_position({p.x, p.y, 0.1f});
    start_sequence(color_a_lerp(time), "color_a_lerp");
}

engine::sequence player4_idol::color_a_lerp(float time) {
    co_await engine::next_frame();
    double t = 0;
    while (t / double(time) < 1) {
        t += frame_time();
        const float k = float(std::min(t / double(time), 1.0));
        if (auto* s = _sprite.get()) s->color.a = 1 - k;
        const engine::vec3 p = object().position();
        // x and y are read afresh each step, so only z is driven here: halfway through, z is 0.3
        // and the opacity 0.5.
        object().set_position({p.x, p.y, 0.1f + 0.4f * k});
        co_await engine::next_frame();
    }
    if (auto* s = _sprite.get()) s->color.a = 0;
    const engine::vec3 p = object().position();
    object().set_position({p.x, p.y, 0.5f});
    object().set_active(false);
}

}  // namespace game
