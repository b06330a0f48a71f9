// Reading the board: which blocks stand where, which fall, and what a hit on one would break.
#include "app/bot/board.hpp"

#include "blocks/cube.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/world.hpp"
#include "blocks/chain.hpp"

namespace app::bot_detail {

// `v` must be an element of `stacked` itself, not a copy, since its index comes from its address.
// Row -1 means the block lies above the `max_rows` that `cell` can hold.
cell_ref board::cell_of(const block_view& v) const {
    const auto i = int(&v - stacked.data());
    for (int r = 0; r < h(v.col); ++r)
        if (cell[std::size_t(v.col)][std::size_t(r)] == i) return {v.col, r};
    return {v.col, -1};
}

void board::read(engine::scene& s) {
    chains.clear();
    stacked.clear();
    falling.clear();
    shells.clear();
    for (auto* o : s.find_all_with_tag("cube")) {
        auto* c = o->get_component<game::cube>();
        if (!c || c->dead() || !o->active_in_scene()) continue;
        block_view b;
        b.c = c;
        b.kind = c->cube_ID;
        b.col = column_of(c->column_x());
        b.y = o->position().y;
        b.vy = c->body() ? c->body()->velocity().y : 0.f;
        b.tween = c->is_tween;
        b.life = c->life_time;
        // A block without a collider counts as a trigger, so it is falling once it moves down
        // faster than 0.05; a trigger at rest still goes to `stacked`.
        const bool trigger = !c->collider() || c->collider()->is_trigger();
        if (b.kind == Cube_ID::artillery) {
            shells.push_back(b);
        } else if (b.tween || (trigger && b.vy < -0.05f)) {
            falling.push_back(b);
        } else {
            stacked.push_back(b);  // resting, or settling after a break below
        }
    }
    // Bottom-up order within a column lets the loop below use the running height as the row. Rows
    // count blocks, not y, so a gap in a stack closes up. `cell` keeps indices, so `stacked` must
    // not be reordered afterwards.
    std::sort(stacked.begin(), stacked.end(),
              [](const block_view& a, const block_view& b) { return a.col != b.col ? a.col < b.col : a.y < b.y; });
    for (auto& col : cell) col.fill(-1);
    height.fill(0);
    doomed.fill(false);
    for (std::size_t i = 0; i < stacked.size(); ++i) {
        const auto c = std::size_t(stacked[i].col);
        if (height[c] < max_rows) cell[c][std::size_t(height[c])] = int(i);
        ++height[c];
    }
    // Heights count past the grid until here: 14 blocks in a column fill rows 0 to 11, and the
    // height drops from 14 to 12.
    for (auto& hgt : height) hgt = std::min(hgt, max_rows);
    for (const auto& sh : shells) doomed[std::size_t(sh.col)] = true;
}

// The game's own chain search: a grid model gets its probes' reach and one-way rules subtly
// wrong.
std::vector<cell_ref> chain_of(const board& b, cell_ref struck) {
    for (const auto& [from, chain] : b.chains)
        if (from == struck) return chain;
    std::vector<cell_ref> out;
    const block_view* s = b.at(struck);
    // An empty cell or a block without a collider gives an empty chain, which is cached too.
    if (s && s->c->collider()) {
        for (game::cube* m : game::blow(*s->c->collider())) {
            for (const auto& v : b.stacked)
                if (v.c == m) {
                    // Struck cubes that are not in `stacked`, or stand above the grid, are left
                    // out.
                    if (const cell_ref at = b.cell_of(v); at.second >= 0) out.push_back(at);
                    break;
                }
        }
    }
    b.chains.emplace_back(struck, std::move(out));
    return b.chains.back().second;
}

// `bombs` doubles as the work queue: a bomb at (2,0) finds one at (3,1), appends it, and a later
// pass clears around that. No cell is appended twice, so the loop ends.
std::vector<cell_ref> blast_of(const board& b, std::vector<cell_ref>& bombs) {
    std::vector<cell_ref> cleared;
    for (std::size_t i = 0; i < bombs.size(); ++i) {
        // Copied, not referenced, because the push_back below may reallocate `bombs`.
        const auto [x, y] = bombs[i];
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const cell_ref n{x + dx, y + dy};
                const block_view* nb = b.at(n);
                // `at` gives nullptr off the board, so edge cells need no check of their own.
                if (!nb || std::find(cleared.begin(), cleared.end(), n) != cleared.end()) continue;
                cleared.push_back(n);
                if (nb->kind == Cube_ID::bomb && std::find(bombs.begin(), bombs.end(), n) == bombs.end())
                    bombs.push_back(n);
            }
    }
    return cleared;
}

}  // namespace app::bot_detail
