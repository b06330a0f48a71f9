#pragma once
// The match director: the mode timeline (which mode runs, the sequences that move the match from
// one to the next, the music and the mode banner) and the stop of the match. Its spawning is a
// part of its own (block_spawner, `spawn`); the spawning operations stay callable here.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "blocks/director_calls.hpp"
#include "director/block_spawner.hpp"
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

class game_controller : public engine::component, public director_calls {
public:
    game_controller();

    // Set on the template.
    std::string _audio_background_norml;  // music clip of normal play
    std::string _audio_background_mode;  // music clip of the special modes
    const engine::prefab* _Ready_go = nullptr;
    engine::handle<ModeClue> _mode_clue;

    // Handed over at run time.
    engine::handle<data_controller> _data_controller;
    engine::handle<player_move> _player_move;
    engine::handle<object_pool> _object_pool;

    /// The spawning: its templates, its parameters and the work.
    block_spawner spawn{*this};

    // Mode state.
    Game_mode game_mode = Game_mode::sure;
    float mode_row_time = 30;

    void set_data_controller(data_controller* d);
    void set_player(engine::scene_object* player);

    void model_start(Game_mode mode);
    void Scene_stop();

    // Spawning, done by `spawn`.
    const engine::prefab* Random_cube(float red, float green, float blue, float yellow, float gold, float artillery,
                                      float bomb, float iron) {
        return spawn.Random_cube(red, green, blue, yellow, gold, artillery, bomb, iron);
    }
    const engine::prefab* Random_cube_sure(float red, float green, float blue, float yellow) {
        return spawn.Random_cube_sure(red, green, blue, yellow);
    }
    engine::vec3 Random_position(float y) { return spawn.Random_position(y); }
    void Create_cube() { spawn.Create_cube(); }
    void remove_positions() { spawn.remove_positions(); }
    void Create_cube_row(float position_y) { spawn.Create_cube_row(position_y); }
    void Create_cube_row1(float position_y) { spawn.Create_cube_row1(position_y); }
    void Creat_prop() { spawn.Creat_prop(); }
    /// Development: no single blocks, rows or row-mode props fall (the opening board says so).
    bool spawning_off() const { return opening_board && !opening_board->spawning; }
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

    engine::sequence Game_process();
    engine::sequence wait_20();
    engine::sequence Mode_process();
    engine::sequence mode_row_start();

    void switch_music(const std::string& clip);

    float mode_row_time_copy = 0;
    float aa = 0;
    bool stopped_ = false;
};

}  // namespace game
