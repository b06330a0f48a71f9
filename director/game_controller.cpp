/*
 * Runs the timeline of a match. start() enters sure, Game_process later moves on to Normal,
 * update() counts down there to a randomly drawn mode, and Mode_process or mode_row_start leads
 * back to Normal. Each change goes through model_start, which ends the old mode before it sets up
 * the new one. The sequences and repeated calls take their times from spawn, so its parameters
 * have to be set first.
 */
#include "director/game_controller.hpp"
#include "player/playfield.hpp"

#include <algorithm>
#include <cmath>

#include "blocks/cube.hpp"
#include "blocks/cube_id.hpp"
#include "blocks/gold.hpp"
#include "blocks/prop.hpp"
#include "player/player_arms.hpp"
#include "director/mode_clue.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/graph/state_graph.hpp"
#include "engine/physics/world.hpp"
#include "player/player_move.hpp"
#include "progress/data_controller.hpp"
#include "progress/object_pool.hpp"
#include "engine/input/dev_keys.hpp"
#include "engine/audio/sound_service.hpp"

namespace game {

using engine::vec3;

game_controller::game_controller() = default;

void game_controller::awake() {
    // These names must match the strings that model_start and model_over use to schedule and
    // cancel the calls.
    expose("Create_cube", [this] { Create_cube(); });
    expose("remove_positions", [this] { remove_positions(); });
    expose("Scene_stop", [this] { Scene_stop(); });
}

void game_controller::set_data_controller(data_controller* d) { _data_controller = engine::handle_of(d); }

void game_controller::set_player(engine::scene_object* player) {
    _player_move = engine::handle_of(player ? player->get_component<player_move>() : nullptr);
}

void game_controller::start() {
    spawn.cube_positions.clear();
    spawn.cube_positions.reserve(16);  // the columns taken at once: a few, twelve at the most
    _object_pool = engine::handle_of(object().get_component<object_pool>());
    // mode_row_time itself is counted down; the copy keeps the length for the next countdown.
    mode_row_time_copy = mode_row_time;
    // The floor for the countdown, two thirds of the starting length: 30 gives 20.
    aa = (mode_row_time + mode_row_time) / 3;
    model_start(Game_mode::sure);
    if (opening_board) {
        spawn.place_board(*opening_board);
    } else {
        Create_cube_row1(playfield::floor_row_y);
    }
    if (_Ready_go) owner_scene().instantiate(*_Ready_go);
}

void game_controller::update() {
    if (engine::dev_key_down(engine::key::t)) owner_scene().set_time_scale(0);
    if (engine::dev_key_down(engine::key::g)) owner_scene().set_time_scale(1);
    if (engine::dev_key_down(engine::key::p)) engine::log::print(spawn.time_interval);
    // The countdown stands still in the other modes, so Normal resumes with the full time set at
    // the last draw.
    if (game_mode != Game_mode::Normal) return;
    mode_row_time -= float(frame_time());
    if (mode_row_time > 0) return;
    Game_mode next;
    if (engine::game_random().range(0, 2) == 1) {
        next = Game_mode::row;
    } else {
        // The number is cast straight to the enum, so the declared values of Game_mode decide
        // which modes this draw can give.
        next = Game_mode(engine::game_random().range(1, 6));
    }
    model_start(next);
    mode_row_time = mode_row_time_copy;
    // Shortened after use: from 30 the countdowns run 30, 30, 28, 26, 24, 22, 20 and then stay at
    // 20. A start that doesn't step exactly onto the floor ends less than 2 below it.
    if (mode_row_time_copy > aa) mode_row_time_copy -= 2;
}

void game_controller::model_start(Game_mode mode) {
    engine::log::print("mode ", mode_name(mode));
    // Has to run before game_mode changes, because end_mode needs the mode that is ending.
    model_over();
    game_mode = mode;
    switch (mode) {
        case Game_mode::Normal:
            spawn.set_parameters(mode);
            start_mode_display();
            break;
        case Game_mode::Destroy:
        case Game_mode::Make:
        case Game_mode::tierce:
        case Game_mode::Big_Bang:
        case Game_mode::crazy:
            spawn.set_parameters(mode);
            // Follows set_parameters because Mode_process adds creat_cube_time to its length.
            mode_over();
            start_mode_display();
            break;
        case Game_mode::sure:
            spawn.set_parameters(mode);
            start_sequence(Game_process(), "Game_process");
            start_sequence(wait_20(), "wait_20");
            break;
        case Game_mode::row:
            // Row mode sets no spawn parameters and gets no repeated calls; its sequence drops the
            // rows itself.
            start_sequence(mode_row_start(), "mode_row_start");
            start_mode_display();
            break;
    }
    if (mode != Game_mode::row) {
        invoke_repeating("Create_cube", spawn.creat_cube_time, spawn.time_interval);
        // Releases start positions_number intervals after the first block and keep the same pace.
        // With a delay of 5, 4 positions and an interval of 1, blocks come from 5 s and releases
        // from 9 s.
        invoke_repeating("remove_positions", spawn.creat_cube_time + spawn.positions_number * spawn.time_interval,
                         spawn.time_interval);
    }
}

// Leaves Mode_process running: it calls model_start itself and still has to switch the music back
// afterwards.
void game_controller::model_over() {
    spawn.end_mode(game_mode);
    cancel_invoke("Create_cube");
    cancel_invoke("remove_positions");
    stop_sequence("mode_row_start");
}

void game_controller::mode_over() {
    // Without this stop, a mode started during another would be cut short by the older sequence's
    // end.
    stop_sequence("Mode_process");
    start_sequence(Mode_process(), "Mode_process");
}

void game_controller::start_mode_display() {
    ModeClue* clue = _mode_clue.get();
    if (!clue) return;
    clue->Display(game_mode);
    if (auto* graph = clue->object().get_component<engine::state_graph>()) graph->send("start");
}

engine::sequence game_controller::Game_process() {
    co_await engine::seconds(double(spawn.creat_cube_time) + 40.0);
    while (true) {
        // If another mode is running when the wait is over, this holds on until it ends. In Normal
        // the call still sets the parameters again and restarts the repeated calls.
        if (game_mode == Game_mode::Normal || game_mode == Game_mode::sure) {
            model_start(Game_mode::Normal);
            co_return;
        }
        co_await engine::next_frame();
    }
}

engine::sequence game_controller::wait_20() {
    co_await engine::seconds(20);
    if (game_mode == Game_mode::sure) start_mode_display();
}

engine::sequence game_controller::Mode_process() {
    switch_music(_audio_background_mode);
    double elapsed = 0;
    const double base = game_mode == Game_mode::crazy ? 10 : 20;
    // The delay before the first block is added on top, so with a delay of 5 crazy lasts 15 s and
    // the others 25 s.
    while (elapsed < base + double(spawn.creat_cube_time)) {
        elapsed += frame_time();
        co_await engine::next_frame();
    }
    model_start(Game_mode::Normal);
    switch_music(_audio_background_norml);
}

// Rows fall at 4, 6 and 8 s, and Normal returns at 10 s.
engine::sequence game_controller::mode_row_start() {
    if (!spawning_off()) Creat_prop();
    co_await engine::seconds(4);
    for (int i = 0; i < 3; ++i) {
        Create_cube_row(spawn.cube_position_y);
        co_await engine::seconds(2);
    }
    model_start(Game_mode::Normal);
}

void game_controller::switch_music(const std::string& clip) {
    if (engine::sound_service* audio = engine::sound()) audio->Switch_background_sound(clip);
}

void game_controller::Scene_stop() {
    model_over();
    auto& s = owner_scene();
    for (auto* o : s.find_all_with_tag("gold"))
        if (auto* g = o->get_component<Gold>()) g->Die();
    for (auto* o : s.find_all_with_tag("cube"))
        if (auto* c = o->get_component<cube>()) c->Stop();
    for (auto* o : s.find_all_with_tag("prop"))
        if (auto* p = o->get_component<Prop>()) p->stop();
    for (auto* o : s.find_all_with_tag("arms"))
        if (auto* a = o->get_component<player_arms>()) a->Die();
    // model_over ended just the row sequence; Game_process and Mode_process would otherwise wake
    // later and start Normal again.
    stop_all_sequences();
    stopped_ = true;
}

}  // namespace game
