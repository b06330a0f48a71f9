// Danger estimates: falling blocks, shells and the bombs they set off, bombs, iron, spawn cells.
#include "app/bot/match_player.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace app::bot_detail {

/// Seconds until a falling block's bottom (`half` below its centre) comes down to `level`; 0
/// when it is there already. Blocks ease in at a tenth of their gravity for their first second,
/// then fall at three times it.
float fall_time(const block_view& b, float level, float g, float half) {
    float d = (b.y - half) - level;
    if (d <= 0) return 0;
    float v = std::max(0.f, -b.vy);
    auto solve = [](float v0, float a, float dist) { return (-v0 + std::sqrt(v0 * v0 + 2 * a * dist)) / a; };
    float t = 0;
    if (b.tween) {
        const float a = 0.1f * g;
        const float rest = std::clamp(1.f - v / a, 0.f, 1.f);
        const float eased = v * rest + 0.5f * a * rest * rest;
        if (eased >= d) return solve(v, a, d);
        d -= eased;
        v += a * rest;
        t = rest;
    }
    return t + solve(v, 3 * g, d);
}

/// Expected number of shells, bombs or iron blocks appearing over column c within `window`
/// seconds.
float match_player::deadly_spawns(int c, float window) const {
    if (!spawn.active || spawn.deadly <= 0) return 0;
    float open = window;
    for (std::size_t k = 0; k < spawn.recent.size(); ++k)
        if (spawn.recent[k] == c) open = window - float(k + 1) * spawn.interval;
    if (open <= 0) return 0;
    const float choices = float(std::max(1, columns - spawn.skipped));
    return open / spawn.interval / choices * spawn.deadly;
}

std::vector<match_player::hazard> match_player::hazards() const {
    std::vector<hazard> out;
    if (me.god) return out;
    for (const auto& sh : field.shells) out.push_back({&sh, column_x(sh.col), sh.y, 0.475f, -never, true});
    for (const auto& b : field.falling) {
        const bool bomb = b.kind == Cube_ID::bomb;
        const bool iron = b.kind == Cube_ID::iron;
        if (me.melee() && !bomb && !(iron && iron_kills())) continue;  // caught on its head
        out.push_back({&b, column_x(b.col), b.y, bomb ? 0.575f : 0.5f, field.top(b.col), bomb || iron});
    }
    // A bomb's sensor reaches a little past its block, and the character's side probe does
    // not stop at it.
    for (const auto& b : field.stacked) {
        if (b.kind == Cube_ID::bomb) out.push_back({nullptr, column_x(b.col), b.y, 0.58f, never, true, 0});
        if (b.kind == Cube_ID::iron) out.push_back({nullptr, column_x(b.col), b.y, 0.52f, never, true, 0});
    }
    for (const auto& e : blasts) out.push_back({nullptr, e.x, e.y, 1.3f, never, true, 0});
    // A shell sets off the bombs in its column as it reaches them, and they their neighbours.
    for (const auto& sh : field.shells)
        for (int r = field.h(sh.col) - 1; r >= 0; --r) {
            const block_view* b = field.at(sh.col, r);
            if (!b || b->kind != Cube_ID::bomb || b->y > sh.y) continue;
            std::vector<cell_ref> bombs{{sh.col, r}};
            blast_of(field, bombs);
            const float when = fall_time(sh, b->y + 0.5f, gravity, 0.475f);
            for (auto m : bombs) out.push_back({nullptr, column_x(m.first), field.at(m)->y, 1.3f, never, true, when});
        }
    return out;
}

/// Seconds from now until a hazard meets the character as it goes from x_from (at t0) to
/// x_to (at t1) and then stays there until t2, its body spanning heights [y0, y1]; never
/// when nothing does.
float match_player::meets(float x_from, float x_to, float t0, float t1, float t2, float y0, float y1, bool deadly_only,
                          bool hop) const {
    float first = never;
    const float g = gravity * std::max(1.f, me.gravity_scale);
    // A hop lifts the body by up to its rise, highest `apex` seconds after t0.
    const float apex = me.jump_speed / g;
    auto lift = [&](float ta, float tb) {
        if (!hop) return 0.f;
        const float t = std::clamp(apex, ta - t0, tb - t0);
        return std::max(0.f, me.jump_speed * t - 0.5f * g * t * t);
    };
    for (const auto& hz : hazards_now) {
        if (deadly_only && !hz.deadly) continue;
        const float reach = hz.half + half_width + 0.04f;
        const float lo = hz.x - reach, hi = hz.x + reach;
        // The time the character's centre is within [lo, hi].
        float ta = never, tb = -never;
        auto inside = [&](float x) { return x >= lo && x <= hi; };
        if (inside(x_to)) tb = t2;
        if (inside(x_from)) ta = t0;
        if (x_to != x_from) {
            const float v = (x_to - x_from) / std::max(1e-3f, t1 - t0);
            for (float edge : {lo, hi}) {
                const float t = t0 + (edge - x_from) / v;
                if (t >= t0 && t <= t1) {
                    ta = std::min(ta, t);
                    tb = std::max(tb, t);
                }
            }
        } else if (ta < never) {
            tb = t2;
        }
        if (ta >= never || tb < ta) continue;
        const float top = y1 + lift(ta, tb);
        if (!hz.b) {  // a box standing still
            // A bomb's sensor pokes a little above its block: feet at that block's top are
            // clear of it as soon as they rise.
            if (hz.y + hz.half > y0 + 0.08f && hz.y - hz.half < top && tb >= hz.from)
                first = std::min(first, std::max(ta, hz.from));
            continue;
        }
        if (hz.b->y + hz.half < y0) continue;  // gone by underneath
        if (hz.rest > top) continue;  // stops above
        const float t_hit = fall_time(*hz.b, top, gravity, hz.half);
        if (t_hit <= tb) first = std::min(first, std::max(ta, t_hit));
    }
    return first;
}

/// Whether the character can stand on column c at all.
bool match_player::standable(int c) const {
    if (!on_board(c) || field.lasting(c) == 0) return false;
    const block_view* t = field.top_block(c);
    return !t || me.god || (t->kind != Cube_ID::iron && t->kind != Cube_ID::bomb);
}

/// Whether the character's box with its feet at (x, feet) keeps off bombs' sensors, iron
/// and explosions.
bool match_player::clear_at(float x, float feet) const {
    for (const auto& hz : hazards_now) {
        if (hz.b || hz.from > 0.05f) continue;
        if (std::abs(hz.x - x) < hz.half + half_width + 0.03f && hz.y + hz.half > feet + 0.08f &&
            hz.y - hz.half < feet + body_height)
            return false;
    }
    return true;
}

/// The cost (in value per second) of standing on column c for a second or two, once the
/// character gets there `arrive` seconds from now.
float match_player::danger(int c, float arrive) const {
    float d = 0;
    const int h = field.h(c);
    const float cx = column_x(c);
    const float top = field.top(c);
    const float head = top + body_height;
    // The spawn cell: a new block there costs health.
    if (head > spawn_y - 0.5f) d += 4;
    else if (head > spawn_y - 1.0f) d += 1;
    const float deadly = meets(cx, cx, arrive, arrive, arrive + 2.4f, top, head, true) - arrive;
    d += 30 * std::clamp((2.4f - deadly) / 1.4f, 0.f, 1.f);
    if (!me.melee() && !me.god) {
        const float hit = meets(cx, cx, arrive, arrive, arrive + 1.5f, top, head, false) - arrive;
        // A block still easing in shoves the character to the right instead of hurting it.
        const bool shove = head > spawn_y - 0.5f - 0.55f;
        d += (shove ? 10.f : 6.f) * std::clamp((1.5f - hit) / 0.9f, 0.f, 1.f);
    }
    // Bombs beside at head height or below: anything setting them off takes the character along.
    if (!me.god) {
        for (int n = c - 1; n <= c + 1; ++n)
            for (int r = h - 1; r <= h + 1; ++r)
                if (const block_view* b = field.at(n, r); b && b->kind == Cube_ID::bomb) d += n == c ? 1 : 5;
        for (const auto& b : field.falling)
            if (b.kind == Cube_ID::bomb && std::abs(b.col - c) == 1 && std::abs(field.h(b.col) - h) <= 1) d += 2;
    }
    // Nowhere to step to: a shell or a bomb there later would leave no way out.
    bool way_out = false;
    for (int n : {c - 1, c + 1})
        if (standable(n) && field.h(n) - h <= climb_limit()) way_out = true;
    if (!way_out) d += 1.5f + 25 * deadly_spawns(c, 2.f);
    return d;
}

}  // namespace app::bot_detail
