// The life of a match: start, pause and leave, game over with its revive offer, revive, and the
// restart that returns to role selection. Every timed step of a match runs on its steps
// (`match_steps`), which leaving it, reviving it or restarting from it cancels.
#include <string>

#include "director/game_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/dev_keys.hpp"
#include "engine/store/settings_store.hpp"
#include "frontend/button_controller.hpp"
#include "frontend/match_factory.hpp"
#include "frontend/ui_controller.hpp"
#include "player/control_scheme.hpp"
#include "player/player_move.hpp"
#include "progress/data_controller.hpp"
#include "records/records.hpp"
#include "shell/advert.hpp"

namespace game {

timed_steps& button_controller::match_steps() {
    if (auto* t = match_steps_.get()) return *t;
    auto& o = object().add_child("match_steps");
    auto& t = o.add_component<timed_steps>();
    match_steps_ = t.self_as<timed_steps>();
    return t;
}

void button_controller::create_match() {
    const auto i = std::size_t(player_selective - 1);
    if (!_Game || i >= _players.size() || !_players[i]) return;
    match_steps().cancel();
    auto lost = [self = engine::handle_of(this)] {
        if (auto* front = self.get()) front->game_over();
    };
    match_parts m =
        game::create_match(owner_scene(), *_Game, *_players[i], _data_controller.get(), match._game.get(), lost);
    state_ = screen_state::playing;
    pause_wanted_ = false;
    __game = engine::handle_of(m.director);
}

void button_controller::end_match() {
    match_steps().cancel();
    pause_wanted_ = false;
    if (game_controller* director = __game.get()) director->object().destroy();
    // The touch controls are the match's: none outlive it (a dying hero takes its own a second
    // later, a match left before its death would leave them over the menus).
    for (engine::scene_object* o : owner_scene().all_objects())
        if (o->name() == "FingerpadControlsCanvas" && !o->destroy_pending()) o->destroy();
}

void button_controller::Select_role_start() {
    if (select_role_finish() || fading() || state_ != screen_state::heroes) return;
    play(_audio_button_down);
    switch_music(_audio_game_background);
    change_screen(screen_state::playing);
    // Before the match is made: its recording begins where the random streams stand now (a
    // daily's from its day alone).
    if (daily.pending) records().begin_daily(*daily.pending);
    records().match_started(player_selective, owner_scene().clock().tick, read_saved(saved_keys::best_score));
    create_match();
}

void button_controller::Revive_role_start() {
    // Only a lost match whose game-over screen is shown can be revived: a callback that comes
    // after a restart or a second one for the same offer would make a match behind the menus.
    // The panel must stand: a revive asked for was asked on it (CONTINUE), and one that comes
    // while it still grows was asked by no one.
    const auto* panel = over._gameover.get();
    const auto* graph = _gameover_fsm.get();
    if (!match_lost() || !panel || !panel->active_in_scene() || !graph || !graph->get_bool("can_close")) {
        engine::log::warning("revive ignored: no lost match is waiting for one");
        return;
    }
    engine::log::line("让我们继续！！！");
    play(_audio_button_down);
    switch_music(_audio_game_background);
    close_gameover();
    end_match();  // the lost match's offer and count-down end with it
    records().match_revived(owner_scene().clock().tick);
    create_match();
}

void button_controller::quick_play(int role) {
    // As if the start screen had been left for the hero screen a moment ago.
    if (auto* start = home._start.get()) start->set_active(false);
    if (auto* roles = heroes._selectrole.get()) roles->set_active(true);
    state_ = screen_state::heroes;
    player_selective = role;
    Select_role_start();
}

bool button_controller::live_match() const { return state_ == screen_state::playing && !fading(); }

void button_controller::button_game_pause() {
    if (!live_match()) return;  // a match still fading in, already lost or left takes no pause
    match.pause();
    state_ = screen_state::paused;
}

void button_controller::return_yes() {
    if (state_ != screen_state::paused) return;
    match.resume();
    state_ = screen_state::playing;
}

void button_controller::return_no() {
    if (state_ != screen_state::paused) return;
    play(_audio_button_down);
    if (auto* w = match._window_return.get()) w->set_active(false);
    owner_scene().set_time_scale(1);
    stop_director();
    if (auto* player = owner_scene().find("player"))
        if (auto* mover = player->get_component<player_move>())
            if (auto* pad = mover->finger_pad.get()) pad->destroy();
    button_restart_pause();
}

void button_controller::button_restart_pause() {
    play(_audio_button_down);
    engine::log::line(button_restart_bool() ? "True" : "False");
    begin_restart();
}

void button_controller::focus_lost() {
    if (live_match()) button_game_pause();
    else if (state_ == screen_state::playing) pause_wanted_ = true;
}

void button_controller::stop_director() {
    if (game_controller* director = __game.get()) {
        director->Scene_stop();
        director->set_enabled(false);
    }
}

void button_controller::game_over() {
    if (!select_role_finish() || match_lost() || button_restart_bool()) return;  // a match already left
    stop_director();
    if (state_ == screen_state::paused) {  // the pause window goes with the match it paused
        if (auto* w = match._window_return.get()) w->set_active(false);
        owner_scene().set_time_scale(1);
    }
    state_ = screen_state::dying;
    pause_wanted_ = false;
    if (auto* d = _data_controller.get()) {
        if (!records().replaying()) d->settle_best();  // the best score first, then the records
        records().match_over(owner_scene().clock().tick, d->score_target());
    }
    match_steps().run(r_game_over(), "r_game_over");
}

engine::sequence button_controller::r_game_over() {
    co_await engine::seconds(2);
    open_gameover();
    if (auto* d = _data_controller.get()) d->game_over_init();
    co_await engine::seconds(0.5);
    if (auto* d = _data_controller.get()) d->game_over_score_show();
    if (records().replay_finished()) match_steps().run(replay_ending(), "replay_ending");
}

void button_controller::open_gameover() {
    over.open(match_steps());
    if (state_ == screen_state::dying) state_ = screen_state::offer;
}

void button_controller::close_gameover() { over.close(); }

void button_controller::button_restart() { over.go_on(); }

void button_controller::restart() { begin_restart(); }

void button_controller::begin_restart() {
    if (button_restart_bool()) return;
    match_steps().cancel();  // the match is left: its game-over wait and count-down with it
    state_ = screen_state::restarting;
    if (auto* d = _data_controller.get()) d->drop_score();
    start_sequence(Button_restart(), "Button_restart");
}

engine::sequence button_controller::Button_restart() {
    if (owner_scene().clock().time_scale == 0) {
        owner_scene().set_time_scale(1);
        if (auto* w = match._window_return.get()) w->set_active(false);
    }
    if (auto* hud = match._game.get()) hud->set_active(false);
    close_gameover();
    co_await engine::seconds(0.5);
    change_screen(screen_state::heroes);
    switch_music(_audio_game_background1);
    end_match();
}

// In a match the pause's keys and buttons (Escape, Start and B unless rebound) and a phone's
// back button work the pause button; in the pause window they and the back key resume. On the
// menus the back key belongs to the exit hint. A rebinding screen that is listening takes them.
void button_controller::back_key() {
    const engine::input_state& in = engine::input();
    const control_scheme& scheme = controls();
    if (scheme.capturing()) return;
    // A match still fading in pauses once it stands, whoever took the key (the screen fading
    // out under it takes the back key and closes on nothing).
    if (state_ == screen_state::playing && !live_match() && (scheme.went_down(action::pause, in) || in.back_pressed()))
        pause_wanted_ = true;
    if (in.back_pressed() && !in.back_free()) return;  // a screen has closed on it
    // A back press from neither the keyboard nor a controller: the phone's own back button.
    const bool phone_back = in.back_pressed() && !in.key_down(engine::key::escape) &&
        !in.pad_down(engine::pad_button::b) && !in.pad_down(engine::pad_button::back);
    const bool pause = scheme.went_down(action::pause, in) || phone_back;
    if (state_ == screen_state::paused) {
        if (pause || in.back_pressed()) return_yes();
        if (in.back_pressed()) in.take_back();
        return;
    }
    if (pause && live_match()) {
        button_game_pause();
        if (in.back_pressed()) in.take_back();
    }
    // A pause asked for while the match still faded in (the pause key, the focus lost) comes
    // once it stands.
    if (pause_wanted_ && live_match()) {
        pause_wanted_ = false;
        button_game_pause();
    }
    if (state_ != screen_state::playing) pause_wanted_ = false;
}

void button_controller::update() {
    records().pump();
    replay_update();
    if (select_role_finish() && !match_lost() && !button_restart_bool())
        if (auto* d = _data_controller.get()) records().match_tick(owner_scene().clock().tick, d->score_target());
    back_key();
    if (isStart && !over.fill_bar()) return;  // a full bar ends this frame's step, key included
    if (engine::dev_key_down(engine::key::i)) {
        engine::scene& s = owner_scene();
        s.set_time_scale(s.clock().time_scale == 1 ? 0 : 1);
    }
}

std::string button_controller::screen() const {
    // Between the menus the one still shown counts (a screen fading out is still seen).
    auto shown = [](const object_ref& o) { return o.get() && o->active_in_scene(); };
    switch (state_) {
        case screen_state::start:
        case screen_state::shop:
        case screen_state::heroes: return shown(heroes._selectrole) ? "roles" : shown(shop._shop) ? "shop" : "start";
        case screen_state::playing: return "playing";
        case screen_state::paused: return "paused";
        case screen_state::dying: return "dying";
        case screen_state::offer: return ADTimer > 0 ? "offer" : "game over";
        case screen_state::restarting: return "restarting";
    }
    return "start";
}

}  // namespace game
