/*
 * Flies a shot, lets it strike the first block it enters, and puts it away by deactivating it,
 * which leaves it ready for its hero to fire again. The hero sets speed, power and the links
 * before the flight; the spark left by a hit is a separate object with its own short life.
 */
#include "player/player_arms.hpp"

#include "engine/core/scene_object.hpp"
#include "player/playfield.hpp"
#include "player/player_move.hpp"
#include "player/strike.hpp"
#include "progress/data_controller.hpp"
#include "progress/object_pool.hpp"

namespace game {

void player_arms::set_data_controller(data_controller* d) { _data_controller = engine::handle_of(d); }
void player_arms::set_object_pool(object_pool* p) { _object_pool = engine::handle_of(p); }
void player_arms::set_player_move(player_move* p) { _player_move = engine::handle_of(p); }

void player_arms::awake() {
    expose("Die", [this] { Die(); });
}

void player_arms::update() {
    const float dt = float(frame_time());
    if (Arms_mode == arms_mode::Ballistic) {
        // A shot turned half round about y has its right pointing to -x, so one formula serves
        // both directions.
        const engine::vec3 right = object().rotation().rotate({1, 0, 0});
        object().set_position(object().position() + right * (speed * dt));
        return;
    }
    object().set_local_rotation(object().local_rotation() * engine::quat::about_z(1500.f * dt));
    // Spinning about z leaves y at 0 for a shot facing right, so y still tells the direction.
    // Thrown shots travel at half speed: 20 gives 10 a second.
    const bool left = object().rotation().y != 0;
    object().set_position(object().position() + engine::vec3{(left ? -1.f : 1.f) * speed * 0.5f * dt, 0, 0});
}

void player_arms::on_trigger_enter(engine::collider& other) {
    // A shot already put away may still get a contact; ignoring it keeps one shot from striking
    // twice.
    if (!object().active_in_scene()) return;
    const int layer = other.object().layer();
    if (layer == playfield::layer::boundary) {
        // Leaving the field makes no spark, unlike hitting a block.
        object().set_active(false);
        return;
    }
    if (layer != playfield::layer::blocks && layer != playfield::layer::landing_blocks) return;
    if (auto* block = other.object().get_component<strikeable>()) block->strike(power, _player_move.get());
    Die();
}

void player_arms::Die() {
    if (_spark) {
        auto& sp = owner_scene().instantiate(*_spark);
        if (auto* s = sp.get_component<spark>()) s->Die();
        const engine::vec3 p = object().position();
        const bool left = object().rotation().y != 0;
        sp.set_position({p.x + (left ? -0.25f : 0.25f), p.y, p.z});
    }
    object().set_active(false);
}

engine::sequence spark::die() {
    // The wait runs on the spark's own object, so putting the shot away does not cut it short.
    co_await engine::seconds(0.2);
    object().destroy();
}

}  // namespace game
