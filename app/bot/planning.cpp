// Planning: which chain to break from where, what coins and power-ups are worth, where to stand.
#include "app/bot/match_player.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace app::bot_detail {

/// Worth of taking out one block of column c: tall stacks first, full ones most.
float match_player::urgency(int c) const {
    const int h = field.h(c);
    float u = 1 + 0.3f * float(std::max(0, h - 2));
    if (rows_coming && h >= 3) u += 1.5f * float(h - 2);  // three rows are on their way
    if (field.top(c) + 1.5f > spawn_y) u += 2;  // one more block fills it
    if (field.top(c) + 0.5f > spawn_y) u += 6;  // full: every block spawned there costs health
    return u;
}

/// Whether a falling bomb crosses the line of a shot from `stand` towards `dir` close by.
bool match_player::bomb_in_line(int stand, int dir, int target) const {
    const float line = field.top(stand) + 0.45f;
    for (const auto& b : field.falling) {
        if (b.kind != Cube_ID::bomb) continue;
        const int off = (b.col - stand) * dir;
        if (off <= 0 || (target >= 0 && off > (target - stand) * dir)) continue;
        // Beside, it may come down into the shot's path before the shot is past; further
        // off, only one in the way now matters.
        if (off == 1 ? b.y - 0.6f < line + 3.5f : std::abs(b.y - line) < 0.9f) return true;
    }
    return false;
}

/// Value per second of hitting `struck` from standing on column `stand`, or -never when the
/// hit is useless or the break would kill the character.
float match_player::hit_rate(int stand, cell_ref struck, float arrive) const {
    const block_view* t = field.at(struck);
    if (!t || t->kind == Cube_ID::iron || field.doomed[std::size_t(struck.first)]) return -never;
    const int h = field.h(stand);
    std::vector<cell_ref> broken, bombs;
    int hits = 1;
    float bonus = 0;
    if (t->kind == Cube_ID::bomb) {
        if (me.melee()) return -never;
        bombs.push_back(struck);
    } else {
        broken = chain_of(field, struck);
        const int n = int(broken.size());
        const float dmg = n == 1 ? me.power : 2 * me.power / float(n);
        hits = std::max(1, int(std::ceil(t->life / dmg - 1e-4f)));
        bonus = float(n * n) * 0.08f;  // the score: n × 100 × n / 10
        if (n >= 9 && me.health < 10) bonus += 1.5f * float(10 - me.health);
        if (n >= 5 && n < 9) bonus += 1;  // a prop
        for (auto m : broken)
            if (field.at(m)->kind == Cube_ID::bomb) bombs.push_back(m);
    }
    if (!bombs.empty()) {
        for (auto m : blast_of(field, bombs))
            if (std::find(broken.begin(), broken.end(), m) == broken.end()) broken.push_back(m);
        if (!me.god)
            for (auto m : bombs)
                if (std::abs(m.first - stand) <= 1 && m.second >= h - 1 && m.second <= h + 1) return -never;
    }
    float value = bonus;
    int under_me = 0;
    std::array<int, columns> taken{};
    for (auto m : broken) {
        value += urgency(m.first);
        if (field.at(m)->kind == Cube_ID::iron) value += 1;
        ++taken[std::size_t(m.first)];
        if (m.first == stand) ++under_me;
    }
    if (under_me >= h && !me.god) return -never;  // the floor
    if (under_me > 0 && !me.god) {
        // The block it comes down on once the broken ones under it are gone.
        for (int r = h - 1; r >= 0; --r) {
            if (std::find(broken.begin(), broken.end(), cell_ref{stand, r}) != broken.end()) continue;
            const Cube_ID k = field.at(stand, r)->kind;
            if (k == Cube_ID::iron || k == Cube_ID::bomb) return -never;
            break;
        }
    }
    if (under_me > 0) value -= 0.5f;
    // Holes left in the floor row are places nobody can stand.
    for (int c = 0; c < columns; ++c)
        if (taken[std::size_t(c)] > 0 && taken[std::size_t(c)] >= field.h(c))
            value -= std::abs(c - stand) <= 1 ? 1.5f : 0.6f;
    return value / (arrive + float(hits) * attack_period() + 0.1f);
}

/// The column a shot (or strike) from column `stand` towards `dir` would meet, or -1.
int match_player::target_from(int stand, int dir) const {
    const int h = field.h(stand);
    if (me.melee()) {
        const int n = stand + dir;
        return on_board(n) && field.h(n) > h ? n : -1;
    }
    for (int c = stand + dir; on_board(c); c += dir)
        if (field.h(c) > h) return c;
    return -1;
}

/// Value per second of shooting from `stand` towards `dir`, or -never.
float match_player::shot_rate(int stand, int dir, float arrive) const {
    const int target = target_from(stand, dir);
    if (target < 0) return -never;
    if (me.melee()) {
        // The strike is made at the column's edge, too close to a bomb's sensor or the
        // corner of iron in that column.
        const int h = field.h(stand);
        for (int r = h - 1; r <= h + 1; ++r)
            if (const block_view* b = field.at(target, r);
                b && (b->kind == Cube_ID::bomb || b->kind == Cube_ID::iron) && !me.god)
                return -never;
    } else if (bomb_in_line(stand, dir, target)) {
        return -never;
    }
    return hit_rate(stand, {target, field.h(stand)}, arrive);
}

/// Role 3: standing where a falling block comes down breaks it for free.
float match_player::catch_rate(int c, float t) const {
    if (!me.melee()) return 0;
    const float head = field.top(c) + body_height;
    float best = 0;
    for (const auto& b : field.falling) {
        if (b.col != c) continue;
        if (b.kind == Cube_ID::bomb && !me.god) continue;
        if (b.kind == Cube_ID::iron && iron_kills()) continue;
        const float land = fall_time(b, head, gravity);
        if (land < t + 0.05f) continue;  // it gets there first
        // Low stacks may grow (they give role 3 something to strike and bridge gaps);
        // tall ones must not.
        float value = field.h(c) <= 2 ? 0.f : 1.5f * (urgency(c) - 1) + 0.3f;
        // Hemmed in: the stacks around must grow for it to climb out, so let them.
        if (reachable <= 3 && field.h(c) <= 2) value = -1;
        if (b.kind == Cube_ID::iron) value += 4;  // invulnerable for a while
        best = std::max(best, value / (t + 0.35f));
    }
    return best;
}

/// Value per second of the coins picked up by standing on column c, reached t s from now.
float match_player::coin_rate(int c, float t) const {
    int n = 0;
    for (const auto& k : coins) n += k.col == c;
    return 5.f * float(n) / (t + 0.5f);
}

/// What a prop is worth to the bot.
float match_player::prop_value(const prop_view& p) const {
    switch (p.kind) {
        case game::Prop_ID::purple: return me.power < 2.95f ? 14.f : 0.5f;  // stronger shots
        case game::Prop_ID::green: return 6;  // invulnerable
        case game::Prop_ID::blue: return me.speed < 4.95f ? 3.f : 0.5f;
        case game::Prop_ID::orange: return 1.5f;
        case game::Prop_ID::hat: return 1;  // another mode
    }
    return 0;
}

/// The first time (s from now, not before `from`) the prop comes within a straight jump's
/// reach of the character standing on column c; never if not within a few seconds.
float match_player::prop_reach(const prop_view& p, int c, float from) const {
    if (field.h(c) >= 4) return never;  // the jump would reach up where new blocks appear
    const float feet = field.top(c);
    const float head = feet + body_height;
    for (float t = from; t < from + 4.f; t += 0.1f) {
        const engine::vec2 q = p.at(t);
        const bool above = std::abs(q.x - column_x(c)) < 0.45f;
        if (above && q.y > feet - 0.3f && q.y - 0.5f < head + me.rise - 0.25f) return t;
    }
    return never;
}

/// Invulnerable, walking into a bomb sets it off harmlessly: worth the blocks it breaks.
float match_player::bomb_touch_rate(int c, float t) const {
    if (!me.god || me.god_left < t + 0.6f) return 0;
    const block_view* b = field.top_block(c);
    if (!b || b->kind != Cube_ID::bomb) return 0;
    std::vector<cell_ref> bombs{{c, field.h(c) - 1}};
    float value = 0;
    for (auto m : blast_of(field, bombs)) value += urgency(m.first);
    return value / (t + 0.3f);
}

/// The score of a plan as things stand now.
float match_player::rate(const plan& p) const {
    const float t = travel[std::size_t(p.stand)];
    if (t >= never || !standable(p.stand)) return -never;
    const float risk = danger(p.stand, t);
    if (p.prop >= 0) {
        const float when = prop_reach(props[std::size_t(p.prop)], p.stand, t);
        if (when >= never) return -never;
        return prop_value(props[std::size_t(p.prop)]) / (when + 0.5f) - risk;
    }
    // Coins only where nothing threatens: a coin is never worth a hit.
    const float gold = risk < 1.f ? coin_rate(p.stand, t) : 0.f;
    if (p.dir == 0) return gold - risk - 0.3f * t + catch_rate(p.stand, t) + bomb_touch_rate(p.stand, t);
    const float r = shot_rate(p.stand, p.dir, t);
    return r <= -never ? -never : gold + r - risk;
}

void match_player::choose_plan() {
    plan best;
    for (int c = 0; c < columns; ++c) {
        for (int dir : {0, -1, 1}) {
            const float r = rate({c, dir, 0, -1});
            if (r > best.score) best = {c, dir, r, -1};
        }
        for (int i = 0; i < int(props.size()); ++i) {
            const float r = rate({c, 0, 0, i});
            if (r > best.score) best = {c, 0, r, i};
        }
    }
    // Keep to the plan in hand unless another is clearly better: no dithering.
    if (current.prop >= 0 && current.prop >= int(props.size())) current.stand = -1;
    if (current.stand >= 0) {
        const float again = rate(current);
        if (again > -never && again + 0.25f + 0.1f * std::abs(again) >= best.score)
            best = {current.stand, current.dir, again, current.prop};
    }
    current = best;
    choose_dive();
}

/// Role 3 with nothing better to do: it drops into a gap beside a tall stack, where the
/// floor makes it invulnerable for three seconds, strikes the stack at the bottom row and
/// climbs out again (or gets past the bomb or the gap that kept it away).
void match_player::choose_dive() {
    dive = -1;
    if (!me.melee() || !me.god_ready || me.god_left > 0 || current.score > 1.0f) return;
    float best = 0;
    for (int n = 0; n < columns; ++n) {
        if (field.h(n) != 0 || field.doomed[std::size_t(n)]) continue;
        int entry = -1, exit = -1;
        float worth = 0;
        for (int c : {n - 1, n + 1}) {
            if (!on_board(c)) continue;
            if (standable(c) && travel[std::size_t(c)] < never &&
                (entry < 0 || travel[std::size_t(c)] < travel[std::size_t(entry)]))
                entry = c;
            if (standable(c) && field.h(c) <= climb_limit()) exit = c;
            if (field.h(c) >= 3) worth += urgency(c) * float(std::min(field.h(c), 4) - 2);
        }
        if (entry < 0 || exit < 0) continue;
        const float score = worth / (travel[std::size_t(entry)] + 1.5f);
        if (score > best) {
            best = score;
            dive = n;
            dive_from = entry;
        }
    }
    if (best < 1.0f) dive = -1;
}

}  // namespace app::bot_detail
