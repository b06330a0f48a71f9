#pragma once
// The board as the smart bot reads it: the column grid, the stacks, the falling blocks, the shells.
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "blocks/cube_id.hpp"
#include "player/playfield.hpp"

namespace engine {
class scene;
}  // namespace engine

namespace game {
class cube;
}  // namespace game

namespace app::bot_detail {

using game::Cube_ID;

using game::playfield::column_x;
using game::playfield::columns;

constexpr int max_rows = 12;
/// The deadly floor's surface, where the floor row's blocks rest.
constexpr float floor_top = game::playfield::floor_row_y - 0.5f;
constexpr float half_width = 0.28f;  // the character's collider, half of it
constexpr float body_height = 1.08f;  // the character's collider
constexpr float never = 1e9f;

/// The column nearest to x.
inline int column_of(float x) {
    namespace pf = game::playfield;
    return std::clamp(int(std::lround((x - pf::first_column_x) / pf::column_spacing)), 0, columns - 1);
}
inline bool on_board(int i) { return i >= 0 && i < columns; }

/// One block as the bot reads it.
struct block_view {
    game::cube* c = nullptr;
    Cube_ID kind = Cube_ID::green;
    int col = 0;
    float y = 0;  // centre
    float vy = 0;  // up is positive
    bool tween = false;
    float life = 0;
};

/// Seconds until a falling block's bottom (`half` below its centre) comes down to `level`; 0
/// when it is there already.
float fall_time(const block_view& b, float level, float g, float half = 0.5f);

using cell_ref = std::pair<int, int>;  // column, row (0 is the floor row)

/// The playfield: the stacks standing in each column, the blocks on their way down, the shells.
struct board {
    std::vector<block_view> stacked;
    std::vector<block_view> falling;
    std::vector<block_view> shells;
    std::array<int, columns> height{};
    std::array<bool, columns> doomed{};  // a shell is coming down through the column
    std::array<std::array<int, max_rows>, columns> cell{};  // index into `stacked`, -1 for none

    const block_view* at(int c, int r) const {
        if (!on_board(c) || r < 0 || r >= max_rows || cell[std::size_t(c)][std::size_t(r)] < 0) return nullptr;
        return &stacked[std::size_t(cell[std::size_t(c)][std::size_t(r)])];
    }
    const block_view* at(cell_ref m) const { return at(m.first, m.second); }
    /// Chains already looked up this tick, by the block struck.
    mutable std::vector<std::pair<cell_ref, std::vector<cell_ref>>> chains;
    /// The cell of a block of `stacked`.
    cell_ref cell_of(const block_view& v) const;
    /// Blocks standing in column c.
    int h(int c) const { return height[std::size_t(c)]; }
    /// Blocks that will still stand once the shells have gone through.
    int lasting(int c) const { return doomed[std::size_t(c)] ? 0 : h(c); }
    /// Top of the stack in column c (the deadly floor when empty).
    float top(int c) const { return floor_top + float(h(c)); }
    const block_view* top_block(int c) const { return h(c) > 0 ? at(c, h(c) - 1) : nullptr; }

    /// Reads the blocks of the scene afresh.
    void read(engine::scene& s);
};

/// The blocks a hit on `struck` would break, struck block first.
std::vector<cell_ref> chain_of(const board& b, cell_ref struck);

/// The cells the explosions of `bombs` clear (the eight around each), bombs setting off their
/// neighbours; `bombs` grows by the bombs set off.
std::vector<cell_ref> blast_of(const board& b, std::vector<cell_ref>& bombs);

}  // namespace app::bot_detail
