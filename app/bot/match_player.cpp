// The match player's tick and what it reads of the scene: character, spawner, props, coins, blasts.
#include "app/bot/match_player.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "blocks/effects.hpp"
#include "blocks/gold.hpp"
#include "blocks/prop.hpp"
#include "director/game_controller.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/graph/state_graph.hpp"
#include "engine/input/input_state.hpp"
#include "engine/physics/world.hpp"
#include "player/player_move.hpp"

namespace app::bot_detail {

void match_player::think(engine::scene& s, engine::input_state& in) {
    ++now;
    engine::scene_object* player = s.find("player");
    auto* mover = player ? player->get_component<game::player_move>() : nullptr;
    if (!mover || !mover->is_live) {
        let_go(in);
        return;
    }
    gravity = std::abs(s.physics().gravity().y);
    rows_coming = false;
    if (auto* game_obj = s.find("Game"))
        if (auto* d = game_obj->get_component<game::game_controller>()) {
            spawn_y = d->spawn.cube_position_y;
            rows_coming = d->game_mode == game::Game_mode::row;
            read_spawner(*d);
        }
    field.read(s);
    read_props(s);
    read_coins(s);
    read_blasts(s);
    read_character(s, *player, *mover);
    hazards_now = hazards();
    note_attack(*mover);

    if (on_floor()) {
        climb_out(in);
        return;
    }
    if (!me.grounded) {
        steer_in_air(in);
        return;
    }
    release_glide(in);
    route();
    choose_plan();
    chasing_prop = false;
    act(in);
}

/// Hands off the controls: the stick centred, the glide let go.
void match_player::let_go(engine::input_state& in) {
    in.set_script_axis(0);
    release_glide(in);
}

void match_player::read_character(engine::scene& s, engine::scene_object& player, game::player_move& mover) {
    const engine::vec3 p = player.position();
    auto* body = player.get_component<engine::rigid_body>();
    me.x = p.x;
    me.y = p.y;
    me.vy = body ? body->velocity().y : 0.f;
    me.left = mover.facing_left();
    me.col = column_of(p.x);
    me.role = mover.Player_ID;
    me.power = mover.arms_power;
    me.speed = mover.move_speed;
    me.blinking = mover.blinking();
    me.base_speed = me.blinking ? me.speed / 3 : me.speed;
    me.jump_speed = mover.leap_size * float(engine::game_clock::physics_step) / (body ? body->mass() : 1.f);
    me.gravity_scale = body ? body->gravity_scale() : 1.f;
    // Gliding (role 4 holding the jump key on the way down) is let go before a landing,
    // so landings are judged at the usual pull.
    if (gliding) me.gravity_scale = std::max(1.f, mover.gravity_size);
    const float g = gravity * std::max(1.f, mover.gravity_size);
    me.rise = me.jump_speed * me.jump_speed / (2 * g);
    me.second_jump = me.role == game::player_ID::player2 && mover.even_jump();
    me.health = mover.life_time;
    // Invulnerability runs out on a count the bot keeps itself: from the floor role 3 gets
    // three seconds, from iron or the green prop twelve and a half; role 4 gets two, the
    // others eight. Role 3 touching the floor while armed starts a three-second count of
    // its own, and whichever count ends first ends the invulnerability.
    const bool on_ground_floor = p.y - body_height / 2 < floor_top + 0.3f;
    const bool armed_used = me.melee() && was_armed && mover.god_num != 1;
    if (mover.GOD_bool && !was_god) {
        float lasts = 8;
        if (me.role == game::player_ID::player4) lasts = 2;
        if (me.melee()) lasts = on_ground_floor ? 3.f : 12.5f;
        god_until = now + long(lasts * 60);
    } else if (mover.GOD_bool && armed_used) {
        god_until = on_ground_floor ? std::min(god_until, now + 180) : now + 750;
    }
    was_god = mover.GOD_bool;
    was_armed = mover.god_num == 1;
    me.god_left = mover.GOD_bool ? float(god_until - now) / 60.f : 0.f;
    me.god = me.god_left > 0.8f;
    me.god_ready = mover.god_num == 1;
    me.grounded = false;
    // The column it stands on: the block under its feet, which near an edge may be the
    // neighbour of the column its centre is over.
    float nearest = never;
    for (int c = 0; c < columns; ++c) {
        const float off = std::abs(me.x - column_x(c));
        const bool under = field.h(c) > 0 && off < 0.5f + half_width && std::abs(field.top(c) - me.feet()) < 0.1f;
        if (under && off < nearest) {
            nearest = off;
            me.col = c;
        }
    }
    if (std::abs(me.vy) < 0.5f)
        for (float dx : {0.f, -0.2f, 0.2f}) {
            const auto hit = s.physics().raycast({p.x + dx, p.y - game::playfield::probe_start}, {0, -1}, 0.06f);
            if (hit && hit.col->object().tag().find("cube") != std::string::npos) {
                me.grounded = true;
                break;
            }
        }
}

/// How often single blocks appear, how many of them kill, and which columns have just had
/// one (the spawner skips those for a while).
void match_player::read_spawner(const game::game_controller& d) {
    spawn.active = d.game_mode != game::Game_mode::row;
    spawn.interval = std::max(0.1f, d.spawn.time_interval);
    spawn.deadly = d.spawn.artillery_odds + d.spawn.bomb_odds + (iron_kills() ? d.spawn.iron_odds : 0.f);
    spawn.skipped = std::max(1, int(d.spawn.positions_number));
    spawn.recent.clear();
    for (const auto& p : d.spawn.cube_positions) spawn.recent.push_back(column_of(p.x));
}

/// Explosions going off now (their area lasts a tenth of a second).
void match_player::read_blasts(engine::scene& s) {
    blasts.clear();
    for (auto* o : s.all_objects())
        if (o->active_in_scene() && o->get_component<game::blast_trigger>()) blasts.push_back(o->position().xy());
}

void match_player::read_props(engine::scene& s) {
    props.clear();
    for (auto* o : s.find_all_with_tag("prop")) {
        auto* p = o->get_component<game::Prop>();
        auto* g = o->get_component<engine::state_graph>();
        if (!p || !g || o->destroy_pending()) continue;
        const engine::vec3 at = o->position();
        // A prop made this tick has not started drifting yet: it stands still until it does.
        const bool drifting = g->has_float("_x_speed") && g->has_float("_y_speed");
        props.push_back({p->prop_ID, at.x, at.y, drifting ? g->get_float("_x_speed") : 0.f,
                         drifting ? g->get_float("_y_speed") : 0.f});
    }
}

/// Coins that have come to rest on a stack (those still flying, or on the deadly floor, are
/// left alone).
void match_player::read_coins(engine::scene& s) {
    coins.clear();
    for (auto* o : s.find_all_with_tag("gold")) {
        if (o->destroy_pending() || !o->get_component<game::Gold>()) continue;
        auto* body = o->get_component<engine::rigid_body>();
        if (body && body->velocity().length() > 0.3f) continue;
        const engine::vec3 at = o->position();
        const int c = column_of(at.x);
        if (field.h(c) == 0 || std::abs(at.y - (field.top(c) + 0.22f)) > 0.3f) continue;
        coins.push_back({c, at.x, at.y});
    }
}

}  // namespace app::bot_detail
