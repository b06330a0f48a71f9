// Off its feet: steering in the air onto a safe landing, shots on the way, out of the floor.
#include "app/bot/match_player.hpp"

#include <algorithm>
#include <cmath>

#include "engine/input/input_state.hpp"

namespace app::bot_detail {

/// In the air: carry on to the column aimed at, or to wherever else is safe to come down
/// on; role 2 jumps again and role 4 glides when nothing is.
void match_player::steer_in_air(engine::input_state& in) {
    air_attack(in);
    if (const int perch = perched_on(); perch >= 0) {
        // On the corner of a block: step off towards where it was going, else back onto it.
        const int to = air_target >= 0 && air_target != perch ? air_target : perch;
        in.set_script_axis(column_x(to) > me.x ? 1.f : -1.f);
        return;
    }
    const int goal = air_target >= 0 ? air_target : me.col;
    if (chasing_prop && current.prop >= 0 && current.prop < int(props.size()) && me.vy > 0) {
        // Rising for a prop: lean towards it as long as the landing stays good.
        const engine::vec2 q = props[std::size_t(current.prop)].at(0.05f);
        const int under = column_of(q.x);
        if (std::abs(q.x - me.x) > 0.1f && good_landing(landing(me.x, me.y, me.vy, q.x, me.gravity_scale))) {
            in.set_script_axis(q.x > me.x ? 1.f : -1.f);
            air_target = under;
            return;
        }
    }
    // Role 2 on the way up to a step the first jump does not reach: jump again at the top.
    if (me.second_jump && air_target >= 0 &&
        !good_landing(landing(me.x, me.y, me.vy, column_x(goal), me.gravity_scale)) &&
        good_landing(landing(me.x, me.y, me.vy, column_x(goal), me.gravity_scale, true))) {
        in.set_script_axis(column_x(goal) > me.x ? 1.f : -1.f);
        if (me.vy <= 1.f) jump_now(in);
        return;
    }
    // The column aimed at, else the nearest other that is safe to come down on.
    int land = -1;
    for (int d = 0; d < columns && land < 0; ++d)
        for (int c : {goal - d, goal + d})
            if (land < 0 && on_board(c) && good_landing(landing(me.x, me.y, me.vy, column_x(c), me.gravity_scale)))
                land = c;
    if (land >= 0) {
        const float dx = column_x(land) - me.x;
        in.set_script_axis(std::abs(dx) < 0.1f ? 0.f : (dx > 0 ? 1.f : -1.f));
        air_target = land;
        release_glide(in);
        return;
    }
    in.set_script_axis(column_x(goal) > me.x ? 1.f : -1.f);
    if (me.second_jump) {
        for (int d = 0; d < columns; ++d)
            for (int c : {goal - d, goal + d})
                if (on_board(c) && good_landing(landing(me.x, me.y, me.jump_speed, column_x(c), me.gravity_scale))) {
                    in.set_script_axis(column_x(c) > me.x ? 1.f : -1.f);
                    air_target = c;
                    jump_now(in);
                    return;
                }
    }
    // Role 4 glides while nothing at the usual pull would do, and lets go well above
    // whatever it comes down on: letting go of the key on a block is a jump.
    float below = floor_top;
    for (int c = 0; c < columns; ++c)
        if (std::abs(me.x - column_x(c)) < 0.5f + half_width) below = std::max(below, field.top(c));
    const bool high = me.feet() > below + 0.8f && me.y < spawn_y - 1.5f;
    if (me.role == game::player_ID::player4 && me.vy < 0 && !gliding && high) {
        in.press(engine::key::space);
        gliding = true;
    } else if (gliding && !high) {
        release_glide(in);
    }
}

/// In the air: a shot at the block level with the character now, when worth it (role 3's
/// strikes in the air did it no good).
void match_player::air_attack(engine::input_state& in) {
    if (!attack_ready() || me.melee()) return;
    const int dir = me.left ? -1 : 1;
    const float drop = me.role == game::player_ID::player4 ? 0.18f : 0.1f;
    const float level = me.y - drop - floor_top;
    const int r = int(std::floor(level));
    const float within = level - float(r);
    if (r < 0 || within < 0.2f || within > 0.8f) return;  // near a seam it might meet either row
    int target = -1;
    for (int c = column_of(me.x) + dir; on_board(c) && target < 0; c += dir)
        if (field.at(c, r)) target = c;
    if (target < 0 || bomb_in_line(column_of(me.x), dir, target)) return;
    const int below = air_target >= 0 ? air_target : column_of(me.x);
    if (!on_board(below) || field.h(below) == 0) return;
    if (hit_rate(below, {target, r}, 0) > 1.0f) attack(in);
}

void match_player::release_glide(engine::input_state& in) {
    if (!gliding) return;
    in.release(engine::key::space);
    gliding = false;
}

/// On the floor: jump onto the nearest column low enough, else (role 3) strike the lower
/// side of the well to bring it within reach.
void match_player::climb_out(engine::input_state& in) {
    const int here = column_of(me.x);
    // Role 3, invulnerable for a while yet: strike the taller side at the bottom row.
    if (me.melee() && me.god_left > 1.4f) {
        int tall = -1;
        for (int c : {here - 1, here + 1})
            if (on_board(c) && field.h(c) >= 2 && can_climb_out_after(here, c) &&
                (tall < 0 || field.h(c) > field.h(tall)))
                tall = c;
        if (tall >= 0) {
            const int dir = tall > here ? 1 : -1;
            const float face = column_x(here) + 0.17f * float(dir);
            if (std::abs(me.x - face) > 0.1f) {
                in.set_script_axis(face > me.x ? 0.45f : -0.45f);
            } else if ((dir < 0) != me.left) {
                in.set_script_axis(0.05f * float(dir));
            } else {
                in.set_script_axis(0);
                attack(in);
            }
            return;
        }
    }
    // Out on the far side from where it came down, if it can.
    const int away = dive_from >= 0 && dive_from < here ? 1 : -1;
    int best = -1;
    for (int d = 1; d <= 3 && best < 0; ++d)
        for (int c : {here + away * d, here - away * d})
            if (best < 0 && standable(c) && field.h(c) <= climb_limit()) best = c;
    if (best >= 0) {
        const int dir = best > here ? 1 : -1;
        in.set_script_axis(float(dir));
        air_target = best;
        try_jump(in, best);
        return;
    }
    int low = -1;
    for (int c : {here - 1, here + 1})
        if (on_board(c) && field.h(c) > 0 && (low < 0 || field.h(c) < field.h(low))) low = c;
    if (low < 0) return;
    const int dir = low > here ? 1 : -1;
    if ((dir < 0) != me.left) {
        in.set_script_axis(0.05f * float(dir));
    } else {
        in.set_script_axis(0);
        attack(in);
    }
}

/// Whether, after the strike on the bottom row of column `target`, a column beside the gap
/// `here` is still low enough (and high enough) to jump out onto.
bool match_player::can_climb_out_after(int here, int target) const {
    const auto broken = chain_of(field, {target, 0});
    for (int c : {here - 1, here + 1}) {
        if (!on_board(c) || !standable(c)) continue;
        int left = field.h(c);
        for (auto m : broken)
            if (m.first == c) --left;
        if (left >= 1 && left <= climb_limit()) return true;
    }
    return false;
}

}  // namespace app::bot_detail
