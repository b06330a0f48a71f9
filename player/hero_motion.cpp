/*
 * Moves the hero by reading and writing the state of the player_move it is given. Running sets the
 * position directly after a sideways ray, while jumps and falls act through the rigid body's
 * velocity, force and gravity scale. The jump and blink leave flags and timers on the hero that
 * the tick methods must run down each frame. The blink also starts a sequence that drops
 * afterimages for as long as its flag stays set.
 */
#include "player/hero_motion.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/render/animator.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "player/afterimage.hpp"
#include "player/control_scheme.hpp"
#include "player/player_move.hpp"
#include "player/playfield.hpp"
#include "progress/object_pool.hpp"

namespace game {

namespace {
bool tag_has_cube(const engine::collider* c) { return c && c->object().tag().find("cube") != std::string::npos; }
}  // namespace

engine::sequence hero_motion::settle(player_move& me) {
    engine::rigid_body* b = me.body();
    // The scale in force now is put back afterwards, so the body's gravity must be set before this
    // sequence begins.
    const float remembered = b ? b->gravity_scale() : 1.f;
    if (b) b->set_gravity_scale(1);
    co_await engine::seconds(0.5);
    if (auto* again = me.body()) again->set_gravity_scale(remembered);
}

void hero_motion::tick_leap(player_move& me, float dt) {
    if (me.is_leap) {
        me.player4_leap_time -= dt;
        // The jump flag drops by time and not by landing, half a second after the leap, and the
        // timer is refilled for the next one.
        if (me.player4_leap_time < 0) {
            me.is_leap = false;
            me.player4_leap_time = 0.5f;
        }
    }
}

void hero_motion::show(player_move& me) {
    if (auto* a = me._animator.get()) {
        a->set_bool("move", me.is_move);
        if (me.Player_ID == player_ID::player3) a->set_bool("attack", me.is_attack);
        if (me.Player_ID == player_ID::player4) a->set_bool("leap", me.is_leap);
    }
}

void hero_motion::tick_blink(player_move& me, float dt) {
    if (me.is_blink) {
        if (me.blink_time > 0) {
            me.blink_time -= dt;
        } else {
            me.is_blink = false;
            // Puts back the speed saved by blink; without this the hero would stay three times as
            // fast.
            me.move_speed = me.move_speed_copy;
        }
    }
}

void hero_motion::move(player_move& me, float x) {
    if (!me.is_live || me.owner_scene().clock().time_scale == 0) return;
    engine::vec3 p = me.object().position();
    const float step = me.move_speed * float(engine::game_clock::physics_step);
    auto& physics = me.owner_scene().physics();
    auto blocked_by_block = [](const engine::ray_hit& h) {
        const int layer = h.col->object().layer();
        return layer == playfield::layer::blocks || layer == playfield::layer::landing_blocks;
    };
    if (x < 0) {
        me.is_move = true;
        // The ray looks from 0.3001 to 0.4001 beside the centre. A block there stops the step,
        // while anything else it meets lets a full step through, however small x is.
        const auto hit = physics.raycast({p.x - 0.3001f, p.y}, {-1, 0}, 0.1f);
        if (hit) {
            if (!blocked_by_block(hit)) p.x -= step;
        } else if (x < -0.5f) {
            // With nothing in the way the step depends on the tilt: -0.8 gives a full step, -0.3
            // half of one, and -0.05 none, though the hero still turns and counts as moving.
            p.x -= step;
        } else if (x < -0.1f) {
            p.x -= step * 0.5f;
        }
        // The facing is held during a strike, so running backwards does not turn the hero away
        // from what it is attacking.
        if (!me.is_attack) me.object().set_rotation(engine::quat::euler(0, 180, 0));
    } else if (x > 0) {
        me.is_move = true;
        const auto hit = physics.raycast({p.x + 0.3001f, p.y}, {1, 0}, 0.1f);
        if (hit) {
            if (!blocked_by_block(hit)) p.x += step;
        } else if (x > 0.5f) {
            p.x += step;
        } else if (x > 0.1f) {
            p.x += step * 0.5f;
        }
        if (!me.is_attack) me.object().set_rotation(engine::quat::euler(0, 0, 0));
    }
    const auto& in = engine::input();
    if (controls().went_up(action::run_left, in) || controls().went_up(action::run_right, in)) me.is_move = false;
    me.object().set_position(p);
}

// Casts down from the centre, then 0.2 to the left and 0.2 to the right, and returns the first
// hit. A hero whose centre hangs over a gap therefore still finds the ground under one side. An
// empty hit means it is in the air.
engine::ray_hit hero_motion::ground_probe(const player_move& me, float length) {
    const engine::vec3 p = me.object().position();
    const float y0 = p.y - playfield::probe_start;
    auto& physics = me.owner_scene().physics();
    for (float dx : {0.f, -0.2f, 0.2f})
        if (auto hit = physics.raycast({p.x + dx, y0}, {0, -1}, length)) return hit;
    return {};
}

void hero_motion::leap(player_move& me) {
    if (!me.is_live || me.owner_scene().clock().time_scale == 0) return;
    engine::rigid_body* b = me.body();
    if (!b) return;
    const auto hit = ground_probe(me, 0.05f);
    if (hit) {
        me.play(me._audio_player_leap);
        // Only ground tagged as a cube can be jumped from, unless the hero is invulnerable. The
        // sound has already played by then, even for a refused jump.
        if (!me.GOD_bool && !tag_has_cube(hit.col)) return;
        me.is_move = false;
        me.is_leap = true;
        // The vertical speed is cleared first, so the force gives the same jump whether the body
        // was rising or falling.
        b->set_velocity({b->velocity().x, 0});
        b->add_force({0, me.leap_size});
        me.Even_jump = true;
        return;
    }
    // The second jump in the air belongs to player2 alone. A jump from the ground grants it and
    // using it takes it away, so there is one for each jump from the ground.
    if (me.Player_ID == player_ID::player2 && me.Even_jump) {
        me.play(me._audio_player_leap);
        b->set_velocity({b->velocity().x, 0});
        b->add_force({0, me.leap_size});
        me.Even_jump = false;
    }
}

void hero_motion::glide(player_move& me) {
    if (me.Player_ID != player_ID::player4) return;
    engine::rigid_body* b = me.body();
    if (!b) return;
    const engine::vec2 v = b->velocity();
    const float len = v.length();
    // The length is tested first because a body at rest would divide by zero. A falling body gets
    // a scale of 0.1; otherwise the hero's own gravity returns, unless that is 0.
    if (len > 0 && v.y / len < 0) {
        b->set_gravity_scale(0.1f);
    } else if (me.gravity_size != 0) {
        b->set_gravity_scale(me.gravity_size);
    }
}

void hero_motion::dive(player_move& me) {
    if (me.Player_ID != player_ID::player4) return;
    if (auto* b = me.body()) b->set_gravity_scale(4);
}

void hero_motion::head_touch(player_move& me, const engine::collision& c) {
    const engine::vec3 p = me.object().position();
    const auto hit =
        me.owner_scene().physics().raycast({p.x, p.y + playfield::probe_start}, {0, 1}, playfield::half_spacing);
    // Two things are checked: the collider touched must lie on the blocks layer, and the one the
    // upward ray meets must be a solid cube. It is the latter that becomes a trigger.
    if (hit && c.other->object().layer() == playfield::layer::blocks && !hit.col->is_trigger() && tag_has_cube(hit.col))
        hit.col->set_trigger(true);
}

void hero_motion::feet_touch(player_move& me, const engine::collision& c) {
    const engine::vec3 p = me.object().position();
    const auto hit =
        me.owner_scene().physics().raycast({p.x, p.y - playfield::probe_start}, {0, -1}, playfield::half_spacing);
    if (hit && c.other->object().layer() == playfield::layer::blocks && !hit.col->is_trigger() && tag_has_cube(hit.col))
        me.god_num = 1;
}

void hero_motion::blink(player_move& me) {
    // A second blink during the first would save the tripled speed as the normal one: 3 becomes 9,
    // and 9 would be what is restored.
    if (me.Player_ID != player_ID::player4 || me.is_blink) return;
    me.is_blink = true;
    me.blink_time = 0.4f;
    me.move_speed_copy = me.move_speed;
    me.move_speed *= 3;
    me.start_sequence(afterimages(me), "blink_realize");
}

engine::sequence hero_motion::afterimages(player_move& me) {
    // Ends by itself once tick_blink clears the flag. At one ghost every 0.05 s, a blink of 0.4 s
    // leaves about eight.
    while (me.is_blink) {
        if (object_pool* pool = me._object_pool.get()) {
            if (engine::scene_object* ghost = pool->idol_pool_start()) {
                ghost->set_position(me.object().position());
                ghost->set_rotation(me.object().rotation());
                // The afterimage shows the frame the character shows now.
                auto* mine = me.sprite();
                auto* theirs = ghost->get_component<engine::sprite_renderer>();
                if (mine && theirs) theirs->set_sprite(mine->sprite());
                if (auto* idol = ghost->get_component<player4_idol>()) idol->Color_a_lerp(1);
            }
        }
        co_await engine::seconds(0.05);
    }
}

std::string hero_motion::raise_leap(player_move& me) {
    std::string said;
    if (me.raise_leap(said))
        if (auto* b = me.body()) b->set_gravity_scale(me.gravity_size);
    return said;
}

void hero_motion::set_stats(player_move& me, float move, float leap, float gravity, float attack, float ballistic,
                            float power) {
    if (me.set_stats(move, leap, gravity, attack, ballistic, power))
        if (auto* b = me.body()) b->set_gravity_scale(me.gravity_size);
}

}  // namespace game
