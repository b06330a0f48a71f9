// Getting about: the time to walk or hop to each column, and where a jump comes down.
#include "app/bot/match_player.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace app::bot_detail {

/// The highest step up a jump (and role 2's second jump) can take.
int match_player::climb_limit() const {
    const float reach = me.role == game::player_ID::player2 ? 1.3f * me.rise : me.rise;
    return std::max(1, int(std::floor(reach - 0.35f)));
}

/// Seconds to walk or hop from `here` to every column, and the first column on the way;
/// a step is left out when a shell, a bomb or falling iron would meet the character on it.
void match_player::route() {
    travel.fill(never);
    via.fill(-1);
    const int here = me.col;
    const float settle = std::abs(me.x - column_x(here)) / me.speed;
    travel[std::size_t(here)] = settle;
    via[std::size_t(here)] = here;
    std::array<bool, columns> done{};
    const float step = game::playfield::column_spacing / me.speed;
    reachable = 0;
    for (int round = 0; round < columns; ++round) {
        int c = -1;
        for (int i = 0; i < columns; ++i)
            if (!done[std::size_t(i)] && travel[std::size_t(i)] < never &&
                (c < 0 || travel[std::size_t(i)] < travel[std::size_t(c)]))
                c = i;
        if (c < 0) break;
        done[std::size_t(c)] = true;
        if (standable(c)) ++reachable;
        if (c != here && !standable(c)) continue;  // can be reached, not walked through
        for (int d : {-1, 1}) {
            const int n = c + d;
            if (!on_board(n)) continue;
            float cost = -1;
            int to = n;
            bool hop = false;
            if (standable(n)) {
                const int rise = field.h(n) - field.h(c);
                if (rise <= 0) {
                    cost = step;
                } else if (rise <= climb_limit() && (rise == 1 || hop_lands(c, n))) {
                    cost = step + 0.25f * float(rise);
                    hop = true;
                }
            } else {
                // A running jump over the gap, the iron or the bomb; roles 2 and 4 can clear
                // a few columns with a second jump or a blink.
                const bool far = me.role == game::player_ID::player2 || me.role == game::player_ID::player4;
                const int longest = far ? 4 : 2;
                for (int k = 2; k <= longest && cost < 0; ++k) {
                    const int m = c + d * k;
                    if (!on_board(m) || field.top(c + d * (k - 1)) > field.top(c)) break;
                    if (standable(m) && field.h(m) <= field.h(c) + 1 && hop_lands(c, m)) {
                        to = m;
                        cost = float(k) * step + 0.6f;
                        hop = true;
                    } else if (standable(m)) {
                        break;
                    }
                }
            }
            if (cost < 0) continue;
            const float start = c == here ? 0.f : travel[std::size_t(c)];
            const float from_x = c == here ? me.x : column_x(c);
            const float y0 = std::min(field.top(c), field.top(to));
            // A hop lifts the body from where it starts (meets adds the rise).
            const float y1 = (hop ? field.top(c) : std::max(field.top(c), field.top(to))) + body_height;
            // The sweep runs at full speed; a hop's extra time is spent at the far end.
            const float across = start + std::abs(column_x(to) - from_x) / me.speed;
            const float end = start + cost;
            if (meets(from_x, column_x(to), start, across, end + 0.3f, y0, y1, true, hop) < never) continue;
            if (!me.melee() && meets(from_x, column_x(to), start, across, end + 0.2f, y0, y1, false, hop) < never)
                cost += 0.4f;
            const float t = start + cost;
            if (t < travel[std::size_t(to)]) {
                travel[std::size_t(to)] = t;
                via[std::size_t(to)] = c == here ? to : via[std::size_t(c)];
            }
        }
    }
}

/// Whether a jump from column c's edge towards `to` comes down on it.
bool match_player::hop_lands(int c, int to) const {
    const float dir = to > c ? 1.f : -1.f;
    const float x = column_x(c) + dir * (std::abs(to - c) >= 2 ? 0.3f : 0.17f);
    const float y = field.top(c) + body_height / 2 + 0.02f;
    const float g = std::max(1.f, me.gravity_scale);
    for (int kind = 0; kind < 3; ++kind) {
        if (!jump_kind_ok(kind)) continue;
        const touchdown t = landing(x, y, me.jump_speed, column_x(to), g, kind == 1, kind == 2);
        if (t.col == to && t.firm) return true;
    }
    return false;
}

/// Jumps the role can make: 0 plain, 1 twice (role 2), 2 with a blink (role 4).
bool match_player::jump_kind_ok(int kind) const {
    if (kind == 1) return me.role == game::player_ID::player2;
    if (kind == 2) return me.role == game::player_ID::player4 && !me.blinking;
    return true;
}

/// The character steers for goal_x and stops over it, as steer_in_air does.
/// With `again`, role 2 jumps a second time at the top of the first; with `dash`, role 4
/// blinks as it jumps (three times the speed for 0.4 s).
match_player::touchdown match_player::landing(float x, float y, float vy, float goal_x, float gscale, bool again,
                                              bool dash) const {
    constexpr float dt = 1.f / 60.f;
    const float g = gravity * gscale;
    for (int i = 1; i <= 240; ++i) {
        const float full = (dash && i <= 24 ? 3 * me.base_speed : me.speed) * dt;
        if (again && vy <= 1.f) {
            vy = me.jump_speed;
            again = false;
        }
        const float was = y - body_height / 2;
        vy -= g * dt;
        y += vy * dt;
        const float feet = y - body_height / 2;
        const float dx = goal_x - x;
        if (std::abs(dx) >= 0.1f) {
            // The move is refused when the box would run into a column standing higher.
            const float nx = std::clamp(x + (dx > 0 ? full : -full), -6.45f + half_width, 6.45f - half_width);
            bool blocked = false;
            for (int c = 0; c < columns; ++c)
                if (std::abs(nx - column_x(c)) < 0.5f + half_width + 0.1f && field.top(c) > feet + 0.02f &&
                    std::abs(x - column_x(c)) >= 0.5f + half_width - 0.01f)
                    blocked = true;
            if (!blocked) x = nx;
        }
        if (vy > 0) continue;
        float support = -never;
        int col = -1;
        for (int c = 0; c < columns; ++c)
            if (field.h(c) > 0 && std::abs(x - column_x(c)) < 0.5f + half_width - 0.02f && field.top(c) > support &&
                field.top(c) <= std::max(was, feet) + 0.3f) {
                support = field.top(c);
                col = c;
            }
        if (col >= 0 && feet <= support + 0.02f) return {col, x, std::abs(x - column_x(col)) < 0.66f};
        if (feet <= floor_top) return {-1, x, false};
    }
    return {};
}

/// Whether coming down there is all right.
bool match_player::good_landing(const touchdown& t) const {
    if (t.col < 0 || !t.firm || !standable(t.col)) return false;
    return clear_at(t.x, field.top(t.col));
}

/// The column whose block the character rests on without its probes finding it (on the
/// very corner), or -1.
int match_player::perched_on() const {
    if (std::abs(me.vy) > 0.05f) return -1;
    for (int c = 0; c < columns; ++c)
        if (field.h(c) > 0 && std::abs(me.x - column_x(c)) < 0.5f + half_width + 0.02f &&
            std::abs(field.top(c) - me.feet()) < 0.08f)
            return c;
    return -1;
}

}  // namespace app::bot_detail
