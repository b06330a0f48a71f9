/*
 * Runs the sounds, timed removal and touch reactions of explosions. Sounds go through one helper,
 * which stays silent when there is no sound service. A touched bomb sensor calls Die on the cube
 * of its parent object; an explosion area does the same to cubes it reaches and handles the
 * character separately.
 */
#include "blocks/effects.hpp"
#include "player/playfield.hpp"

#include <cmath>

#include "blocks/cube.hpp"
#include "engine/core/scene_object.hpp"
#include "player/player_move.hpp"
#include "engine/audio/sound_service.hpp"

namespace game {

namespace {
void play(const std::string& clip) {
    if (engine::sound_service* a = engine::sound()) a->Play_sound(clip);
}
}  // namespace

void Smoke::start() { object().destroy(0.65); }
void blast::start() { object().destroy(0.833); }
void blast_little::start() { play(_audio_bomb_little); }

void blast_trigger::start() {
    object().destroy(0.1);
    play(_audio_bomb);
}

void blast_trigger::on_trigger_enter(engine::collider& other) {
    const int layer = other.object().layer();
    if (layer == playfield::layer::character) {
        auto* body = other.object().get_component<engine::rigid_body>();
        if (!body) return;
        const engine::vec3 d3 = other.object().position() - object().position();
        const engine::vec2 d{d3.x, d3.y};
        // The strength is distance times (800 - 100 x distance): 700 at 1 unit, a peak of 1600 at
        // 4, zero at 8, and a pull beyond that.
        body->add_force(d * (800.f - 100.f * d.length()));
        if (auto* p = other.object().get_component<player_move>()) p->Die();
        object().destroy();
        return;
    }
    if (layer == playfield::layer::blocks || layer == playfield::layer::coins ||
        layer == playfield::layer::landing_blocks || layer == playfield::layer::passable_blocks ||
        layer == playfield::layer::soft_landing)
        if (auto* c = other.object().get_component<cube>()) c->Die();
}

void bomb_Trigger::on_trigger_enter(engine::collider&) {
    if (auto* parent = object().parent())
        if (auto* c = parent->get_component<cube>()) c->Die();
}

}  // namespace game
