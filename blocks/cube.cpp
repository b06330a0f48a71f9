/*
 * Ties a block to the engine's callbacks and passes the work on: falling and contacts go to
 * cube_landing, damage and death to cube_breaking. Both work on the state held in the cube itself,
 * so their effects meet in fields such as dead_, life_time and is_tween. start must run before the
 * fall works, since it finds the collider and body and fixes the column.
 */
#include "blocks/cube.hpp"

#include "blocks/cube_breaking.hpp"
#include "blocks/cube_landing.hpp"
#include "engine/audio/sound_service.hpp"
#include "engine/core/scene_object.hpp"
#include "progress/data_controller.hpp"
#include "progress/object_pool.hpp"

namespace game {

const char* cube_id_name(Cube_ID id) {
    switch (id) {
        case Cube_ID::green: return "green";
        case Cube_ID::yellow: return "yellow";
        case Cube_ID::blue: return "blue";
        case Cube_ID::red: return "red";
        case Cube_ID::artillery: return "artillery";
        case Cube_ID::gold: return "gold";
        case Cube_ID::bomb: return "bomb";
        case Cube_ID::iron: return "iron";
    }
    return "?";
}

void cube::play(const std::string& clip) {
    if (engine::sound_service* a = engine::sound()) a->Play_sound(clip);
}

void cube::set_data_controller(data_controller* d) { _data_controller = engine::handle_of(d); }
void cube::set_object_pool(object_pool* p) { _object_pool = engine::handle_of(p); }

void cube::cube_flush(float Gravity_main, float Gravity, float Lifetime, float Lifetime_shangxian) {
    if (Gravity_main != -1) gravity_main = Gravity_main;
    if (Gravity != -1) gravity = Gravity;
    if (Lifetime != -1) life_time = Lifetime;
    if (Lifetime_shangxian != -1) life_time_shangxian = Lifetime_shangxian;
}

// The handles are taken before Init, which switches the collider to a trigger for a normal block.
// The x read here is the column that cube_landing::update pulls the block back to.
void cube::start() {
    _collider = engine::handle_of(object().get_component<engine::box_collider>());
    _rigidbody = engine::handle_of(object().get_component<engine::rigid_body>());
    x = _rigidbody ? _rigidbody->object().position().x : object().position().x;
    Init();
    // Replaces whatever gravity values the block held before start; the life values are left as
    // they were.
    gravity_main = 0.1f;
    gravity = 3;
    if (auto* cam = owner_scene().find("Main Camera"))
        _FSM = engine::handle_of(cam->get_component<engine::state_graph>());
    Gold_number = 5;
}

void cube::Init() { cube_landing::init(*this); }
void cube::update() { cube_landing::update(*this); }

// A dead block ignores further contacts, so it cannot land or score again after its death.
void cube::on_trigger_enter(engine::collider& other) {
    if (dead_) return;
    if (cube_ID == Cube_ID::artillery) {
        cube_breaking::shell_touch(*this, other);
    } else {
        cube_landing::touch(*this, other);
    }
}

// Artillery acts on first contact only, so a lasting touch does nothing for it.
void cube::on_trigger_stay(engine::collider& other) {
    if (dead_ || cube_ID == Cube_ID::artillery) return;
    cube_landing::keep_touching(*this, other);
}

bool cube::strike(float power, player_move* by) { return cube_breaking::strike(*this, power, by); }
void cube::attacked() { cube_breaking::attacked(*this); }
void cube::gaiBianXingTai() { cube_breaking::crack(*this); }
void cube::Die() { cube_breaking::die(*this); }
void cube::score_show(float Score) { cube_breaking::score_show(*this, Score); }

}  // namespace game
