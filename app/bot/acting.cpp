// Acting on its feet: the plan turned into stick moves and key presses (walk, hop, shoot, flee).
#include "app/bot/match_player.hpp"

#include <algorithm>
#include <cmath>

#include "app/bot/controls.hpp"
#include "engine/input/input_state.hpp"
#include "player/player_move.hpp"

namespace app::bot_detail {

void match_player::act(engine::input_state& in) {
    if (dive >= 0) {
        if (me.col != dive_from) {
            walk_towards(in, via[std::size_t(dive_from)]);
        } else {
            in.set_script_axis(dive > me.col ? 1.f : -1.f);
            air_target = dive;
        }
        return;
    }
    if (current.stand < 0) {
        escape(in);
        return;
    }
    const int goal = current.stand;
    if (current.prop >= 0 && goal == me.col && std::abs(me.x - column_x(goal)) < 0.3f) {
        jump_for_prop(in, props[std::size_t(current.prop)]);
        return;
    }
    if (goal == me.col && at_spot(goal)) {
        in.set_script_axis(0);
        if (current.dir != 0) {
            if ((current.dir < 0) != me.left) {
                in.set_script_axis(0.05f * float(current.dir));  // turn on the spot
            } else {
                attack(in);
            }
        }
        stuck = 0;
        return;
    }
    const int next = goal == me.col ? me.col : via[std::size_t(goal)];
    walk_towards(in, next);
    // On the way: a shot ahead at whatever is worth it.
    const int dir = me.left ? -1 : 1;
    if (standable(me.col) && shot_rate(me.col, dir, 0) > 1.0f) attack(in);
}

/// Nowhere safe to go: run for the nearest column that will still stand, jumping.
void match_player::escape(engine::input_state& in) {
    int best = -1;
    for (int d = 1; d < columns && best < 0; ++d)
        for (int c : {me.col - d, me.col + d})
            if (best < 0 && standable(c)) best = c;
    if (best < 0) {
        in.set_script_axis(0);
        return;
    }
    const int dir = best > me.col ? 1 : -1;
    in.set_script_axis(float(dir));
    air_target = best;
    if (me.role == game::player_ID::player4) click(in, engine::key::k);
    if (float(dir) * (me.x - column_x(me.col)) > 0.2f) jump_now(in);
}

/// Under the prop's path: jump when the rise meets it.
void match_player::jump_for_prop(engine::input_state& in, const prop_view& p) {
    const float g = gravity * std::max(1.f, me.gravity_scale);
    const float head = me.y + body_height / 2;
    // Time for the head to rise to the prop's underside, if it can.
    const float climb = p.y - 0.45f - head;
    float t_up = 0;
    if (climb > 0) {
        const float disc = me.jump_speed * me.jump_speed - 2 * g * climb;
        if (disc < 0) {
            in.set_script_axis(0);
            return;
        }
        t_up = (me.jump_speed - std::sqrt(disc)) / g;
    }
    const engine::vec2 q = p.at(t_up + 1.f / 60.f);
    const float dx = q.x - me.x;
    chasing_prop = true;
    const touchdown back = landing(me.x, me.y, me.jump_speed, column_x(me.col), me.gravity_scale);
    if (std::abs(dx) < 0.5f && good_landing(back)) {
        air_target = me.col;
        jump_now(in);
    }
    // Keep under it within the column, clear of whatever is beside.
    const float want = std::clamp(q.x, column_x(me.col) - 0.3f, column_x(me.col) + 0.3f) - me.x;
    const float step = want > 0 ? 0.05f : -0.05f;
    const float to = me.x + 2 * step;
    const float feet = field.top(me.col);
    const bool ok = clear_at(to, feet) && meets(to, to, 0, 0, 1.2f, feet, feet + body_height, true) >= never;
    in.set_script_axis(std::abs(want) < 0.06f || !ok ? 0.f : (want > 0 ? 0.45f : -0.45f));
}

/// Where on column c the character stands to do the plan.
float match_player::spot_x(int c) const {
    if (me.melee() && current.dir != 0) return column_x(c) + 0.17f * float(current.dir);
    return column_x(c);
}

/// Close enough to the spot; right on it when a bomb or iron is beside, so as not to lean
/// into it.
bool match_player::at_spot(int c) const {
    const bool tight = !clear_at(spot_x(c) - 0.12f, field.top(c)) || !clear_at(spot_x(c) + 0.12f, field.top(c));
    return std::abs(me.x - spot_x(c)) < (tight ? 0.04f : 0.12f);
}

void match_player::walk_towards(engine::input_state& in, int next) {
    air_target = next;
    if (next == me.col) {
        const float dx = spot_x(next) - me.x;
        const float axis = std::abs(dx) > 0.3f ? 1.f : 0.45f;
        in.set_script_axis(dx > 0 ? axis : -axis);
        stuck = 0;
        return;
    }
    const int dir = next > me.col ? 1 : -1;
    in.set_script_axis(float(dir));
    const float edge = float(dir) * (me.x - column_x(me.col));  // how far towards the next column
    const int rise = field.h(next) - field.h(me.col);
    if (std::abs(next - me.col) >= 2) {
        // Over the gap: jump from the edge, and never walk off it.
        if (edge > 0.15f && !try_jump(in, next) && edge > 0.35f) in.set_script_axis(0);
    } else if (rise > 0 && edge > 0.05f) {
        try_jump(in, next);
    }
    if (me.role == game::player_ID::player4 && std::abs(column_x(current.stand) - me.x) > 2.5f)
        click(in, engine::key::k);
    // Pushing against something the bot does not see as a step: hop over it.
    if (std::abs(me.x - last_x) < 0.001f) {
        if (++stuck > 12) {
            try_jump(in, next);
            stuck = 0;
        }
    } else {
        stuck = 0;
    }
    last_x = me.x;
}

/// Notes whether the last click of the attack key made an attack, so the next one waits out
/// the cooldown (and a click that came too early is tried again at once).
void match_player::note_attack(game::player_move& mover) {
    if (attack_clicked && mover.attacking()) last_attack = attack_tick;
    attack_clicked = false;
}

void match_player::attack(engine::input_state& in) {
    if (!attack_ready()) return;
    click(in, engine::key::j);
    attack_clicked = true;
    attack_tick = now;
}

void match_player::jump_now(engine::input_state& in) {
    if (now - last_jump < 8) return;
    click(in, engine::key::space);
    last_jump = now;
}

/// Jumps towards `dir` if the jump comes down somewhere safe; true when it did.
bool match_player::try_jump(engine::input_state& in, int to) {
    if (!me.melee() && std::abs(to - me.col) >= 2) {
        // Over a gap, a falling block across the way would stop the character above it.
        const float across = std::abs(column_x(to) - me.x) / me.speed;
        const float feet = field.top(me.col);
        if (meets(me.x, column_x(to), 0, across, across + 0.2f, feet, feet + body_height, false, true) < never)
            return false;
    }
    for (int kind = 0; kind < 3; ++kind) {
        if (!jump_kind_ok(kind)) continue;
        const touchdown t = landing(me.x, me.y, me.jump_speed, column_x(to), me.gravity_scale, kind == 1, kind == 2);
        if (good_landing(t) && t.col == to) {
            if (kind == 2) click(in, engine::key::k);
            jump_now(in);
            return true;
        }
    }
    return false;
}

}  // namespace app::bot_detail
