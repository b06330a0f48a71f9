/*
 * Decides which blocks and props appear and where. set_parameters loads the odds and timing of a
 * mode, and end_mode must follow with the same mode before the next one starts. The creating
 * methods share one path: test the cell, draw a template by the odds, clone it under the director
 * and let hand_off connect it to the match. cube_positions remembers recent single spawns, so that
 * new ones avoid their columns.
 */
#include "director/block_spawner.hpp"

#include <algorithm>
#include <cmath>

#include "blocks/cube.hpp"
#include "blocks/cube_id.hpp"
#include "director/game_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/world.hpp"
#include "player/player_move.hpp"
#include "player/playfield.hpp"
#include "progress/object_pool.hpp"

namespace game {

using engine::vec3;

// The eight odds must add up to exactly 1, or Random_cube logs the sum and returns yellow. Mind
// the order, with green before blue.
void block_spawner::set_odds(float red, float green, float blue, float yellow, float gold, float artillery, float bomb,
                             float iron) {
    red_odds = red;
    green_odds = green;
    blue_odds = blue;
    yellow_odds = yellow;
    gold_odds = gold;
    artillery_odds = artillery;
    bomb_odds = bomb;
    iron_odds = iron;
}

// A mode changes only what it names here; other values carry over from before. Big_Bang sets
// nothing but odds, and row sets nothing at all.
void block_spawner::set_parameters(Game_mode mode) {
    switch (mode) {
        case Game_mode::Normal:
            creat_cube_time = 5;
            positions_number = 4;
            set_odds(0.2f, 0.2f, 0.2f, 0.2f, 0.1f, 0.033f, 0.033f, 0.034f);
            break;
        case Game_mode::Destroy:
            creat_cube_time = 2;
            positions_number = 4;
            set_odds(0.15f, 0.15f, 0.15f, 0.15f, 0.1f, 0.3f, 0, 0);
            break;
        case Game_mode::Make:
            creat_cube_time = 2;
            positions_number = 4;
            set_odds(0.05f, 0.05f, 0.05f, 0.05f, 0.8f, 0, 0, 0);
            break;
        case Game_mode::tierce: {
            creat_cube_time = 2;
            positions_number = 4;
            const int colour = engine::game_random().range(0, 4);  // 0 red, 1 blue, 2 green, 3 yellow
            // The draw counts red, blue, green, yellow, but set_odds takes green second, so the
            // second test asks for 2. A draw of 1 gives blue odds of 1 and all others 0.
            set_odds(colour == 0 ? 1.f : 0.f, colour == 2 ? 1.f : 0.f, colour == 1 ? 1.f : 0.f, colour == 3 ? 1.f : 0.f,
                     0, 0, 0, 0);
            break;
        }
        case Game_mode::Big_Bang: set_odds(0.2f, 0.2f, 0.2f, 0.1f, 0, 0, 0.3f, 0); break;
        case Game_mode::crazy:
            creat_cube_time = 2;
            positions_number = 8;
            // Saved before it is overwritten, for end_mode to put back. Entering crazy twice
            // without end_mode between would save the 0.3 itself.
            time_interval_copy = time_interval;
            time_interval = 0.3f;
            set_odds(0.15f, 0.15f, 0.15f, 0.15f, 0, 0.3f, 0.1f, 0);
            break;
        case Game_mode::sure:
            creat_cube_time = 5;
            positions_number = 4;
            time_interval = 1;
            set_odds(0.235f, 0.235f, 0.235f, 0.235f, 0.06f, 0, 0, 0);
            break;
        case Game_mode::row: break;  // its rows have odds of their own
    }
}

void block_spawner::end_mode(Game_mode mode) {
    if (mode == Game_mode::crazy) time_interval = time_interval_copy;
    cube_positions.clear();
}

// Yellow is the fallback in three cases: odds that do not add up, no kind picked, or a template
// that was not set.
const engine::prefab* block_spawner::Random_cube(float red, float green, float blue, float yellow, float gold,
                                                 float artillery, float bomb, float iron) {
    const block_odds odds{red, green, blue, yellow, gold, artillery, bomb, iron};
    const float sum = odds_sum(odds);
    if (sum != 1.f) {
        engine::log::print("各几率和不为1，和为:", sum);
        return _yellow_cube;
    }
    const float r = engine::game_random().range(0.f, 1.f);
    // Must keep the order of the odds above, since the picked index is used for both.
    const engine::prefab* kinds[8] = {_red_cube,  _green_cube,     _blue_cube, _yellow_cube,
                                      _gold_cube, _artillery_cube, _bomb_cube, _iron_cube};
    const int i = pick_by_odds(odds.data(), 8, r);
    if (i < 0 || !kinds[i]) return _yellow_cube;
    return kinds[i];
}

// Draws over the sum of the four colours, so they need not add up to 1. With Normal's 0.2 each,
// the range ends at 0.8 and each colour has a quarter of the chances; special blocks never come
// from here.
const engine::prefab* block_spawner::Random_cube_sure(float red, float green, float blue, float yellow) {
    const float odds[4] = {red, green, blue, yellow};
    const float r = engine::game_random().range(0.f, red + green + blue + yellow);
    const engine::prefab* kinds[4] = {_red_cube, _green_cube, _blue_cube, _yellow_cube};
    const int i = pick_by_odds(odds, 4, r);
    if (i < 0 || !kinds[i]) return _yellow_cube;
    return kinds[i];
}

vec3 block_spawner::Random_position(float y) {
    const int i = engine::game_random().range(0, 12);
    return {playfield::column_x(i), y, 0};
}

// The ray covers the height of one block: for y = 3.1 it runs from 3.6 down to 2.6. This is more
// than a question, because a blocked cell also calls send_RemoveBlood, so ask once for each
// intended spawn.
bool block_spawner::spawn_cell_blocked(float x, float y) {
    const auto hit = director_.owner_scene().physics().raycast({x, y + 0.5f}, {0, -1}, 1);
    if (!hit) return false;
    const int layer = hit.col->object().layer();
    if (layer != playfield::layer::blocks && layer != playfield::layer::character) return false;
    if (player_move* p = director_._player_move.get()) p->send_RemoveBlood();
    return true;
}

engine::scene_object& block_spawner::spawn(const engine::prefab& t, vec3 at) {
    return director_.owner_scene().instantiate(t, at, engine::quat::identity(), &director_.object());
}

// The flag is only ever cleared here; passing true leaves the block's own value alone.
void block_spawner::hand_off(engine::scene_object& block, bool is_normal) {
    cube* c = block.get_component<cube>();
    if (!c) return;
    c->cube_flush(cube_gravity_main, cube_gravity, cube_lifetime_shangxian, cube_lifetime_shangxian);
    c->set_data_controller(director_._data_controller.get());
    c->set_object_pool(director_._object_pool.get());
    if (!is_normal) c->is_normal = false;
}

// Row 0 lies on the floor row, so row 2 is at -2.5 + 2 = -0.5. Cells are not tested for being
// free, and every kind but artillery is marked not normal.
void block_spawner::place_board(const board_layout& b) {
    // In the numeric order of Cube_ID, unlike the tables used for drawing.
    const engine::prefab* kinds[8] = {_green_cube,     _yellow_cube, _blue_cube, _red_cube,
                                      _artillery_cube, _gold_cube,   _bomb_cube, _iron_cube};
    for (const auto& cell : b.blocks) {
        const engine::prefab* t = kinds[int(cell.kind)];
        if (!t) continue;
        auto& block = spawn(*t, {playfield::column_x(cell.column), playfield::floor_row_y + float(cell.row), 0});
        hand_off(block, cell.kind == Cube_ID::artillery);
    }
}

void block_spawner::Create_cube() {
    if (director_.spawning_off()) return;
    vec3 p = Random_position(cube_position_y);
    // Redraws until the column is not a remembered one. Fewer than all 12 columns may be
    // remembered, or this would never end.
    while (std::find(cube_positions.begin(), cube_positions.end(), p) != cube_positions.end())
        p = Random_position(cube_position_y);
    // A blocked cell uses up this attempt: there is no second draw, and the position is not
    // remembered.
    if (spawn_cell_blocked(p.x, p.y)) return;
    const engine::prefab* t =
        Random_cube(red_odds, green_odds, blue_odds, yellow_odds, gold_odds, artillery_odds, bomb_odds, iron_odds);
    if (!t) return;
    cube_positions.push_back(p);
    hand_off(spawn(*t, p), true);
}

// Forgets the oldest position, as Create_cube adds at the back.
void block_spawner::remove_positions() {
    if (!cube_positions.empty()) cube_positions.erase(cube_positions.begin());
}

// Leaves a gap above the player, one column wide or two when standing midway.
void block_spawner::Create_cube_row(float position_y) {
    if (director_.spawning_off()) return;
    const player_move* p = director_._player_move.get();
    // With no player the far-off value spares no column.
    const float px = p ? p->object().position().x : 1e9f;
    for (int i = 0; i < 12; ++i) {
        const float x = playfield::column_x(i);
        if (spawn_cell_blocked(x, position_y)) continue;
        // Half a column; the columns' float positions are not evenly spaced to the last bit, so a
        // little slack keeps "exactly between two columns spares both" true at every midpoint.
        if (std::abs(x - px) <= playfield::half_spacing + 1e-4f) continue;
        const engine::prefab* t = Random_cube_sure(red_odds, green_odds, blue_odds, yellow_odds);
        if (!t) continue;
        hand_off(spawn(*t, {x, position_y, 0}), true);
    }
}

// Unlike Create_cube_row this leaves no gap, does not ask spawning_off, and marks its blocks not
// normal.
void block_spawner::Create_cube_row1(float position_y) {
    for (int i = 0; i < 12; ++i) {
        const float x = playfield::column_x(i);
        if (spawn_cell_blocked(x, position_y)) continue;
        const engine::prefab* t = Random_cube_sure(red_odds, green_odds, blue_odds, yellow_odds);
        if (!t) continue;
        hand_off(spawn(*t, {x, position_y, 0}), false);
    }
}

// Each prop has one chance in five; if the drawn template is not set, nothing appears. No position
// is passed, as make_prop sets one itself.
void block_spawner::Creat_prop() {
    const engine::prefab* props[5] = {_prop_blue, _prop_green, _prop_purple, _prop_orange, _prop_hit};
    const int i = engine::game_random().range(0, 5);
    if (props[i]) director_.owner_scene().instantiate(*props[i]);
}

}  // namespace game
