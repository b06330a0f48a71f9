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
    expose("Create_cube", [this] { Create_cube(); });
    expose("remove_positions", [this] { remove_positions(); });
    expose("Scene_stop", [this] { Scene_stop(); });
}

void game_controller::set_data_controller(data_controller* d) { _data_controller = engine::handle_of(d); }

void game_controller::set_player(engine::scene_object* player) {
    _player_move = engine::handle_of(player ? player->get_component<player_move>() : nullptr);
}

void game_controller::start() {
    cube_positions.clear();
    _object_pool = engine::handle_of(object().get_component<object_pool>());
    mode_row_time_copy = mode_row_time;
    aa = (mode_row_time + mode_row_time) / 3;
    model_start(Game_mode::sure);
    if (opening_board) {
        place_board(*opening_board);
    } else {
        Create_cube_row1(playfield::floor_row_y);
    }
    if (_Ready_go) owner_scene().instantiate(*_Ready_go);
}

void game_controller::update() {
    if (engine::dev_key_down(engine::key::t)) owner_scene().set_time_scale(0);
    if (engine::dev_key_down(engine::key::g)) owner_scene().set_time_scale(1);
    if (engine::dev_key_down(engine::key::p)) engine::log::print(time_interval);
    if (game_mode != Game_mode::Normal) return;
    mode_row_time -= float(frame_time());
    if (mode_row_time > 0) return;
    Game_mode next;
    if (engine::game_random().range(0, 2) == 1) {
        next = Game_mode::row;
    } else {
        next = Game_mode(engine::game_random().range(1, 6));
    }
    model_start(next);
    mode_row_time = mode_row_time_copy;
    if (mode_row_time_copy > aa) mode_row_time_copy -= 2;
}

void game_controller::model_start(Game_mode mode) {
    engine::log::print("mode ", mode_name(mode));
    model_over();
    game_mode = mode;
    switch (mode) {
        case Game_mode::Normal:
            model_normal();
            start_mode_display();
            break;
        case Game_mode::Destroy:
        case Game_mode::Make:
        case Game_mode::tierce:
        case Game_mode::Big_Bang:
        case Game_mode::crazy:
            if (mode == Game_mode::Destroy) model_destroy();
            if (mode == Game_mode::Make) model_make();
            if (mode == Game_mode::tierce) model_tierce();
            if (mode == Game_mode::Big_Bang) model_bigbang();
            if (mode == Game_mode::crazy) model_crazy();
            mode_over();
            start_mode_display();
            break;
        case Game_mode::sure:
            model_sure();
            start_sequence(Game_process(), "Game_process");
            start_sequence(wait_20(), "wait_20");
            break;
        case Game_mode::row:
            start_sequence(mode_row_start(), "mode_row_start");
            start_mode_display();
            break;
    }
    if (mode != Game_mode::row) {
        invoke_repeating("Create_cube", creat_cube_time, time_interval);
        invoke_repeating("remove_positions", creat_cube_time + positions_number * time_interval, time_interval);
    }
}

void game_controller::model_over() {
    if (game_mode == Game_mode::crazy) time_interval = time_interval_copy;
    cancel_invoke("Create_cube");
    cancel_invoke("remove_positions");
    stop_sequence("mode_row_start");
    cube_positions.clear();
}

void game_controller::mode_over() {
    stop_sequence("Mode_process");
    start_sequence(Mode_process(), "Mode_process");
}

void game_controller::start_mode_display() {
    ModeClue* clue = _mode_clue.get();
    if (!clue) return;
    clue->Display(game_mode);
    if (auto* graph = clue->object().get_component<engine::state_graph>()) graph->send("start");
}

void game_controller::set_odds(float red, float green, float blue, float yellow, float gold, float artillery,
                               float bomb, float iron) {
    red_odds = red;
    green_odds = green;
    blue_odds = blue;
    yellow_odds = yellow;
    gold_odds = gold;
    artillery_odds = artillery;
    bomb_odds = bomb;
    iron_odds = iron;
}

void game_controller::model_normal() {
    creat_cube_time = 5;
    positions_number = 4;
    set_odds(0.2f, 0.2f, 0.2f, 0.2f, 0.1f, 0.033f, 0.033f, 0.034f);
}

void game_controller::model_destroy() {
    creat_cube_time = 2;
    positions_number = 4;
    set_odds(0.15f, 0.15f, 0.15f, 0.15f, 0.1f, 0.3f, 0, 0);
}

void game_controller::model_make() {
    creat_cube_time = 2;
    positions_number = 4;
    set_odds(0.05f, 0.05f, 0.05f, 0.05f, 0.8f, 0, 0, 0);
}

void game_controller::model_tierce() {
    creat_cube_time = 2;
    positions_number = 4;
    const int colour = engine::game_random().range(0, 4);  // 0 red, 1 blue, 2 green, 3 yellow
    set_odds(colour == 0 ? 1.f : 0.f, colour == 2 ? 1.f : 0.f, colour == 1 ? 1.f : 0.f, colour == 3 ? 1.f : 0.f, 0, 0,
             0, 0);
}

void game_controller::model_bigbang() { set_odds(0.2f, 0.2f, 0.2f, 0.1f, 0, 0, 0.3f, 0); }

void game_controller::model_crazy() {
    creat_cube_time = 2;
    positions_number = 8;
    time_interval_copy = time_interval;
    time_interval = 0.3f;
    set_odds(0.15f, 0.15f, 0.15f, 0.15f, 0, 0.3f, 0.1f, 0);
}

void game_controller::model_sure() {
    creat_cube_time = 5;
    positions_number = 4;
    time_interval = 1;
    set_odds(0.235f, 0.235f, 0.235f, 0.235f, 0.06f, 0, 0, 0);
}

engine::sequence game_controller::Game_process() {
    co_await engine::seconds(double(creat_cube_time) + 40.0);
    while (true) {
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
    while (elapsed < base + double(creat_cube_time)) {
        elapsed += frame_time();
        co_await engine::next_frame();
    }
    model_start(Game_mode::Normal);
    switch_music(_audio_background_norml);
}

engine::sequence game_controller::mode_row_start() {
    if (!spawning_off()) Creat_prop();
    co_await engine::seconds(4);
    for (int i = 0; i < 3; ++i) {
        Create_cube_row(cube_position_y);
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
    stop_all_sequences();
    stopped_ = true;
}

// --- spawning -----------------------------------------------------------------------------

const engine::prefab* game_controller::Random_cube(float red, float green, float blue, float yellow, float gold,
                                                   float artillery, float bomb, float iron) {
    const block_odds odds{red, green, blue, yellow, gold, artillery, bomb, iron};
    const float sum = odds_sum(odds);
    if (sum != 1.f) {
        engine::log::print("各几率和不为1，和为:", sum);
        return _yellow_cube;
    }
    const float r = engine::game_random().range(0.f, 1.f);
    const engine::prefab* kinds[8] = {_red_cube,  _green_cube,     _blue_cube, _yellow_cube,
                                      _gold_cube, _artillery_cube, _bomb_cube, _iron_cube};
    const int i = pick_by_odds(odds.data(), 8, r);
    if (i < 0 || !kinds[i]) return _yellow_cube;
    return kinds[i];
}

const engine::prefab* game_controller::Random_cube_sure(float red, float green, float blue, float yellow) {
    const float odds[4] = {red, green, blue, yellow};
    const float r = engine::game_random().range(0.f, red + green + blue + yellow);
    const engine::prefab* kinds[4] = {_red_cube, _green_cube, _blue_cube, _yellow_cube};
    const int i = pick_by_odds(odds, 4, r);
    if (i < 0 || !kinds[i]) return _yellow_cube;
    return kinds[i];
}

vec3 game_controller::Random_position(float y) {
    const int i = engine::game_random().range(0, 12);
    return {playfield::column_x(i), y, 0};
}

bool game_controller::spawn_cell_blocked(float x, float y) {
    const auto hit = owner_scene().physics().raycast({x, y + 0.5f}, {0, -1}, 1);
    if (!hit) return false;
    const int layer = hit.col->object().layer();
    if (layer != playfield::layer::blocks && layer != playfield::layer::character) return false;
    if (player_move* p = _player_move.get()) p->send_RemoveBlood();
    return true;
}

void game_controller::hand_off(engine::scene_object& block, bool is_normal) {
    cube* c = block.get_component<cube>();
    if (!c) return;
    c->cube_flush(cube_gravity_main, cube_gravity, cube_lifetime_shangxian, cube_lifetime_shangxian);
    c->set_data_controller(_data_controller.get());
    c->set_object_pool(_object_pool.get());
    if (!is_normal) c->is_normal = false;
}

void game_controller::place_board(const board_layout& b) {
    const engine::prefab* kinds[8] = {_green_cube,     _yellow_cube, _blue_cube, _red_cube,
                                      _artillery_cube, _gold_cube,   _bomb_cube, _iron_cube};
    for (const auto& cell : b.blocks) {
        const engine::prefab* t = kinds[int(cell.kind)];
        if (!t) continue;
        const vec3 p{playfield::column_x(cell.column), playfield::floor_row_y + float(cell.row), 0};
        auto& block = owner_scene().instantiate(*t, p, engine::quat::identity(), &object());
        hand_off(block, cell.kind == Cube_ID::artillery);
    }
}

void game_controller::Create_cube() {
    if (spawning_off()) return;
    vec3 p = Random_position(cube_position_y);
    while (std::find(cube_positions.begin(), cube_positions.end(), p) != cube_positions.end())
        p = Random_position(cube_position_y);
    if (spawn_cell_blocked(p.x, p.y)) return;
    const engine::prefab* t =
        Random_cube(red_odds, green_odds, blue_odds, yellow_odds, gold_odds, artillery_odds, bomb_odds, iron_odds);
    if (!t) return;
    cube_positions.push_back(p);
    auto& block = owner_scene().instantiate(*t, p, engine::quat::identity(), &object());
    hand_off(block, true);
}

void game_controller::remove_positions() {
    if (!cube_positions.empty()) cube_positions.erase(cube_positions.begin());
}

void game_controller::Create_cube_row(float position_y) {
    if (spawning_off()) return;
    const player_move* p = _player_move.get();
    const float px = p ? p->object().position().x : 1e9f;
    for (int i = 0; i < 12; ++i) {
        const float x = playfield::column_x(i);
        if (spawn_cell_blocked(x, position_y)) continue;
        // Half a column; the columns' float positions are not evenly spaced to the last bit, so a
        // little slack keeps "exactly between two columns spares both" true at every midpoint.
        if (std::abs(x - px) <= playfield::half_spacing + 1e-4f) continue;
        const engine::prefab* t = Random_cube_sure(red_odds, green_odds, blue_odds, yellow_odds);
        if (!t) continue;
        auto& block = owner_scene().instantiate(*t, {x, position_y, 0}, engine::quat::identity(), &object());
        hand_off(block, true);
    }
}

void game_controller::Create_cube_row1(float position_y) {
    for (int i = 0; i < 12; ++i) {
        const float x = playfield::column_x(i);
        if (spawn_cell_blocked(x, position_y)) continue;
        const engine::prefab* t = Random_cube_sure(red_odds, green_odds, blue_odds, yellow_odds);
        if (!t) continue;
        auto& block = owner_scene().instantiate(*t, {x, position_y, 0}, engine::quat::identity(), &object());
        hand_off(block, false);
    }
}

void game_controller::Creat_prop() {
    const engine::prefab* props[5] = {_prop_blue, _prop_green, _prop_purple, _prop_orange, _prop_hit};
    const int i = engine::game_random().range(0, 5);
    if (props[i]) owner_scene().instantiate(*props[i]);
}

}  // namespace game
