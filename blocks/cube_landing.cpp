/*
 * Moves a block from its spawn to rest and decides what its contacts do on the way. A normal block
 * starts as a trigger under light gravity, gets full gravity after the ease-in, and turns solid
 * when freeze ends after a landing. touch sorts contacts by layer into hurting the character,
 * being broken by player3, landing, or collecting a coin. is_tween links the parts: it drives the
 * easing and also softens the squash.
 */
#include "blocks/cube_landing.hpp"

#include "blocks/cube.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/dev_keys.hpp"
#include "player/player_move.hpp"
#include "player/playfield.hpp"
#include "progress/data_controller.hpp"

namespace game {

using engine::vec3;

// A block that is not normal is solid from the start and skips the easing, provided is_tween still
// has its default of false.
void cube_landing::init(cube& me) {
    if (me.is_normal) {
        me.tween_time = true;
        me.is_tween = true;
        me.time = 1;
        if (me._collider) me._collider->set_trigger(true);
    } else {
        me.tween_time = false;
        if (me._collider) me._collider->set_trigger(false);
    }
}

void cube_landing::update(cube& me) {
    if (me.is_tween) ease_step(me);
    if (engine::dev_key_down(engine::key::r)) me.Die();
    const vec3 p = me.object().position();
    // Puts the block back on its column if it has sideways speed or has drifted, keeping the y and
    // z of this update.
    if (me._rigidbody && me._rigidbody->velocity().x != 0) me.object().set_position({me.x, p.y, p.z});
    if (me.object().position().x != me.x) me.object().set_position({me.x, p.y, p.z});
}

// Light gravity is set on every update until time runs out; the next update sets full gravity and
// clears is_tween. From then on update leaves gravity alone, so the zero set by freeze can hold.
void cube_landing::ease_step(cube& me) {
    if (me.tween_time) {
        me.time -= float(me.frame_time());
        if (me.time <= 0) me.tween_time = false;
        if (me._rigidbody) me._rigidbody->set_gravity_scale(me.gravity_main);
    } else {
        if (me._rigidbody) me._rigidbody->set_gravity_scale(me.gravity);
        me.is_tween = false;
    }
}

// Three rays down, from the middle and 0.2 to each side, find footing even at an edge. Without
// footing there is no push. Speed is zeroed first so the push does not add to earlier motion:
// sideways during the ease-in, upwards after it.
bool cube_landing::squash(cube& me, player_move& p) {
    auto& physics = me.owner_scene().physics();
    const vec3 pos = p.object().position();
    bool grounded = false;
    for (float dx : {0.f, -0.2f, 0.2f}) {
        if (physics.raycast({pos.x + dx, pos.y - playfield::probe_start}, {0, -1}, playfield::half_spacing)) {
            grounded = true;
            break;
        }
    }
    if (!grounded) return false;
    if (auto* body = p.object().get_component<engine::rigid_body>()) {
        body->set_velocity({0, 0});
        if (me.is_tween) {
            body->add_force({500.f * float(engine::game_random().range(0, 2)), 0});
        } else {
            body->add_force({0, 500});
        }
    }
    return true;
}

void cube_landing::touch(cube& me, engine::collider& other) {
    const int layer = other.object().layer();
    player_move* p = layer == playfield::layer::character ? other.object().get_component<player_move>() : nullptr;
    if (p && p->Player_ID != player_ID::player3) {
        if (!squash(me, *p)) return;
        if (!p->GOD_bool && !me.is_tween) p->send_RemoveBlood(1);
        return;
    }
    // player3 breaks the block by touching it, except a bomb, which kills him instead. The kind
    // and the score are read after Die, so this relies on the block staying readable once destroy
    // has been called.
    if (p) {
        if (me.cube_ID == Cube_ID::bomb) {
            p->Die();
            return;
        }
        me.Die();
        if (is_colour(me.cube_ID)) {
            const int s = int(p->Sorce(100, 1));
            if (data_controller* d = me._data_controller.get()) d->add_score(s, false, true);
            me.score_show(float(s));
        }
        return;
    }
    if (layer == playfield::layer::blocks || layer == playfield::layer::floor ||
        layer == playfield::layer::landing_blocks || layer == playfield::layer::soft_landing) {
        land(me);
        return;
    }
    if (layer == playfield::layer::coins) {
        for (std::size_t i = 0; i < other.object().component_count(); ++i)
            if (other.object().component_at(i).call_method("Die")) break;
    }
}

void cube_landing::land(cube& me) {
    cube::play(me._audio_cube_down);
    if (auto* fsm = me._FSM.get()) {
        fsm->set_vector("shake", fsm->get_vector("shake") + vec3{0.1f, 0.1f, 0.1f});
        fsm->send("shake");
    }
    // The puff needs the collider to be a trigger still, so once freeze has made the block solid,
    // later contacts make no puff.
    if (me._collider && me._collider->is_trigger() && me._smoke) {
        const vec3 here = me.object().position();
        me.owner_scene().instantiate(*me._smoke, {here.x, here.y - 0.4f, here.z}, engine::quat::identity());
    }
    me.start_sequence(freeze(me), "_Trigger_false");
}

// A lasting touch repeats the push but takes no health; that happens in touch, on entering.
void cube_landing::keep_touching(cube& me, engine::collider& other) {
    if (other.object().layer() != playfield::layer::character) return;
    player_move* p = other.object().get_component<player_move>();
    if (!p) return;
    if (p->Player_ID != player_ID::player3) {
        squash(me, *p);
    } else {
        me.Die();
    }
}

// Gravity and speed go to zero first, because the block is still a trigger and would sink through
// what it landed on during the 0.2 s wait. The handles are tested again afterwards, as the parts
// may be gone by then.
engine::sequence cube_landing::freeze(cube& me) {
    if (me._rigidbody) {
        me._rigidbody->set_gravity_scale(0);
        me._rigidbody->set_velocity({0, 0});
    }
    co_await engine::seconds(0.2);
    if (me._collider) me._collider->set_trigger(false);
    if (me._rigidbody) me._rigidbody->set_gravity_scale(3);
}

}  // namespace game
