/*
 * Shows the sprite of a mode, and runs the opening text, which changes to "GO!", then fades and
 * removes itself. Both classes look up their renderer on their own object and do nothing visible
 * when it is missing.
 */
#include "director/mode_clue.hpp"

#include "engine/core/scene_object.hpp"

namespace game {

void ModeClue::on_enable() {
    if (!_my_sprite) _my_sprite = engine::handle_of(object().get_component<engine::sprite_renderer>());
}

void ModeClue::Display(Game_mode mode) {
    // Repeats the lookup so that a call before on_enable() still finds the renderer.
    if (!_my_sprite) _my_sprite = engine::handle_of(object().get_component<engine::sprite_renderer>());
    auto* sprite = _my_sprite.get();
    if (!sprite) return;
    switch (mode) {
        case Game_mode::Normal: sprite->set_sprite(normal); break;
        case Game_mode::Destroy: sprite->set_sprite(destroy); break;
        case Game_mode::Make: sprite->set_sprite(Make); break;
        case Game_mode::tierce: sprite->set_sprite(tierce); break;
        case Game_mode::Big_Bang: sprite->set_sprite(Big_Bang); break;
        case Game_mode::crazy: sprite->set_sprite(crazy); break;
        case Game_mode::sure: sprite->set_sprite(sure_to_normal); break;
        case Game_mode::row: sprite->set_sprite(row); break;
    }
}

void ReadyGo::on_enable() {
    // Enabling can happen repeatedly; the lookup and the move under "Game" are done once.
    if (!first_enable_) return;
    first_enable_ = false;
    _textmesh = engine::handle_of(object().get_component<engine::text_mesh>());
    if (auto* g = owner_scene().find("Game")) object().set_parent(g);
}

void ReadyGo::_set_text() {
    if (auto* t = _textmesh.get()) t->text = "GO!";
}

void ReadyGo::_set_anima() { start_sequence(anima(0.2f), "anima"); }

engine::sequence ReadyGo::anima(float time) {
    double elapsed = 0;
    while (true) {
        // Tested before time is added, so the fully faded frame is set first and the object goes
        // on the next pass.
        if (elapsed / double(time) >= 1) {
            object().destroy();
            co_return;
        }
        elapsed += frame_time();
        // Clamped so a long frame cannot overshoot. Halfway, at 0.1 of 0.2 s, alpha is 0.5 and the
        // scale 0.3 by 0.06: the text widens as it flattens.
        const float k = engine::clamp01(float(elapsed / double(time)));
        if (auto* t = _textmesh.get()) t->color.a = engine::lerp(1.f, 0.f, k);
        const engine::vec3 s = object().local_scale();
        object().set_local_scale({engine::lerp(0.1f, 0.5f, k), engine::lerp(0.1f, 0.02f, k), s.z});
        co_await engine::next_frame();
    }
}

}  // namespace game
