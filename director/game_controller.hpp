#pragma once
// The match director: the mode timeline, the spawn parameters of each mode, the spawners, and
// the stop of the match.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "blocks/director_calls.hpp"
#include "director/board.hpp"
#include "director/game_mode.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene.hpp"

namespace game {

class data_controller;
class player_move;
class object_pool;
class ModeClue;
class cube;

class game_controller : public engine::component, public director_calls {
public:
    game_controller();

    // Set on the template.
    std::string _audio_background_norml;  // music clip of normal play
    std::string _audio_background_mode;  // music clip of the special modes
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
    const engine::prefab* _Ready_go = nullptr;
    engine::handle<ModeClue> _mode_clue;

    // Handed over at run time.
    engine::handle<data_controller> _data_controller;
    engine::handle<player_move> _player_move;
    engine::handle<object_pool> _object_pool;

    // Spawn parameters.
    float cube_position_y = 0;  // the editor's (content::tuning), set on the template
    float red_odds = 0, green_odds = 0, blue_odds = 0, yellow_odds = 0;
    float gold_odds = 0, artillery_odds = 0, bomb_odds = 0, iron_odds = 0;
    float time_interval = 1;
    float creat_cube_time = 5;
    float positions_number = 4;
    std::vector<engine::vec3> cube_positions;

    // Mode state.
    Game_mode game_mode = Game_mode::sure;
    float mode_row_time = 30;

    void set_data_controller(data_controller* d);
    void set_player(engine::scene_object* player);

    void model_start(Game_mode mode);
    void Scene_stop();

    // Spawning.
    const engine::prefab* Random_cube(float red, float green, float blue, float yellow, float gold, float artillery,
                                      float bomb, float iron);
    const engine::prefab* Random_cube_sure(float red, float green, float blue, float yellow);
    engine::vec3 Random_position(float y);
    void Create_cube();
    void remove_positions();
    void Create_cube_row(float position_y);
    void Create_cube_row1(float position_y);
    void Creat_prop();
    void drop_prop() override { Creat_prop(); }
    void start_mode(int mode) override { model_start(Game_mode(mode)); }

    /// Development: the match opens on this layout instead of the floor row (and without
    /// spawns when it says so). Set before the match's first tick.
    std::optional<board_layout> opening_board;

    /// The mode-countdown values, for tests and state dumps.
    float countdown_next() const { return mode_row_time_copy; }
    float countdown_floor() const { return aa; }
    bool stopped() const { return stopped_; }

    void awake() override;
    void start() override;
    void update() override;

private:
    void model_over();
    void mode_over();
    void start_mode_display();
    void model_normal();
    void model_destroy();
    void model_make();
    void model_tierce();
    void model_bigbang();
    void model_crazy();
    void model_sure();
    void set_odds(float red, float green, float blue, float yellow, float gold, float artillery, float bomb,
                  float iron);

    engine::sequence Game_process();
    engine::sequence wait_20();
    engine::sequence Mode_process();
    engine::sequence mode_row_start();

    /// The spawn-cell ray test: true (and the character hurt) when the cell is taken.
    bool spawn_cell_blocked(float x, float y);
    void hand_off(engine::scene_object& block, bool is_normal);
    void switch_music(const std::string& clip);
    void place_board(const board_layout& b);
    bool spawning_off() const { return opening_board && !opening_board->spawning; }

    float mode_row_time_copy = 0;
    float aa = 0;
    float time_interval_copy = 1;
    float cube_gravity_main = 0.1f;
    float cube_gravity = 3;
    float cube_lifetime_shangxian = 5;
    bool stopped_ = false;
};

}  // namespace game
