#pragma once
// The match's spawning, a part of its director: which block falls in which column and when that
// column is free again, the rows of the row mode and the first floor row, the props, and the
// spawn parameters each mode sets. The director decides when it runs (its timeline); this part
// does the work.
#include <vector>

#include "director/board.hpp"
#include "director/game_mode.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene.hpp"

namespace game {

class game_controller;

class block_spawner {
public:
    explicit block_spawner(game_controller& director) : director_(director) {}
    block_spawner(const block_spawner&) = delete;
    block_spawner& operator=(const block_spawner&) = delete;

    // Set on the template.
    const engine::prefab* _red_cube = nullptr;
    const engine::prefab* _green_cube = nullptr;
    const engine::prefab* _yellow_cube = nullptr;
    const engine::prefab* _blue_cube = nullptr;
    const engine::prefab* _gold_cube = nullptr;
    const engine::prefab* _artillery_cube = nullptr;
    const engine::prefab* _bomb_cube = nullptr;
    const engine::prefab* _iron_cube = nullptr;
    const engine::prefab* _prop_hit = nullptr;
    const engine::prefab* _prop_green = nullptr;
    const engine::prefab* _prop_orange = nullptr;
    const engine::prefab* _prop_purple = nullptr;
    const engine::prefab* _prop_blue = nullptr;

    // Spawn parameters.
    float cube_position_y = 0;  // the editor's (content::tuning), set on the template
    float red_odds = 0, green_odds = 0, blue_odds = 0, yellow_odds = 0;
    float gold_odds = 0, artillery_odds = 0, bomb_odds = 0, iron_odds = 0;
    float time_interval = 1;
    float creat_cube_time = 5;
    float positions_number = 4;
    std::vector<engine::vec3> cube_positions;

    /// Each mode's parameters (the odds, the first spawn's delay, the columns kept reserved).
    void set_parameters(Game_mode mode);
    /// The mode ends: a crazy mode's spawn rate goes back, no column stays reserved.
    void end_mode(Game_mode mode);

    const engine::prefab* Random_cube(float red, float green, float blue, float yellow, float gold, float artillery,
                                      float bomb, float iron);
    const engine::prefab* Random_cube_sure(float red, float green, float blue, float yellow);
    engine::vec3 Random_position(float y);
    void Create_cube();
    void remove_positions();
    void Create_cube_row(float position_y);
    void Create_cube_row1(float position_y);
    void Creat_prop();
    void place_board(const board_layout& b);

private:
    void set_odds(float red, float green, float blue, float yellow, float gold, float artillery, float bomb,
                  float iron);
    /// The spawn-cell ray test: true (and the character hurt) when the cell is taken.
    bool spawn_cell_blocked(float x, float y);
    void hand_off(engine::scene_object& block, bool is_normal);
    engine::scene_object& spawn(const engine::prefab& t, engine::vec3 at);

    game_controller& director_;
    float time_interval_copy = 1;
    float cube_gravity_main = 0.1f;
    float cube_gravity = 3;
    float cube_lifetime_shangxian = 5;
};

}  // namespace game
