// The life of a match: start, pause and leave, game over with its revive offer, revive, and the
// restart that returns to role selection.
#include <string>

#include "director/game_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "frontend/button_controller.hpp"
#include "frontend/match_factory.hpp"
#include "frontend/ui_controller.hpp"
#include "player/control_scheme.hpp"
#include "player/player_move.hpp"
#include "engine/store/settings_store.hpp"
#include "progress/data_controller.hpp"
#include "records/records.hpp"
#include "shell/advert.hpp"
#include "engine/input/dev_keys.hpp"

namespace game {

void button_controller::create_match() {
    const auto i = std::size_t(player_selective - 1);
    if (!_Game || i >= _players.size() || !_players[i]) return;
    auto lost = [self = engine::handle_of(this)] {
        if (auto* front = self.get()) front->game_over();
    };
    match_parts m =
        game::create_match(owner_scene(), *_Game, *_players[i], _data_controller.get(), match._game.get(), lost);
    state_ = screen_state::playing;
    __game = engine::handle_of(m.director);
}

void button_controller::Select_role_start() {
    if (select_role_finish() || fading()) return;
    play(_audio_button_down);
    switch_music(_audio_game_background);
    fade(match._game, 1, 1);
    fade(heroes._selectrole, 0, 1);
    fade(home._money, 0, 1);
    // Before the match is made: its recording begins where the random streams stand now (a
    // daily's from its day alone).
    if (daily.pending) records().begin_daily(*daily.pending);
    records().match_started(player_selective, owner_scene().clock().tick, read_saved(saved_keys::best_score));
    create_match();
}

void button_controller::Revive_role_start() {
    // Only a lost match whose game-over screen is shown can be revived: a callback that comes
    // after a restart or a second one for the same offer would make a match behind the menus.
    const auto* panel = over._gameover.get();
    if (!match_lost() || !panel || !panel->active_in_scene()) {
        engine::log::warning("revive ignored: no lost match is waiting for one");
        return;
    }
    engine::log::line("让我们继续！！！");
    play(_audio_button_down);
    switch_music(_audio_game_background);
    close_gameover();
    if (game_controller* director = __game.get()) director->object().destroy();
    records().match_revived(owner_scene().clock().tick);
    create_match();
}

void button_controller::button_game_pause() {
    match.pause();
    if (state_ == screen_state::playing) state_ = screen_state::paused;
}

void button_controller::return_yes() {
    match.resume();
    if (state_ == screen_state::paused) state_ = screen_state::playing;
}

void button_controller::return_no() {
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
    if (button_restart_bool()) return;
    state_ = screen_state::restarting;
    if (auto* d = _data_controller.get()) d->drop_score();
    start_sequence(Button_restart(), "Button_restart");
}

void button_controller::focus_lost() {
    if (screen() == "playing") button_game_pause();
}

void button_controller::stop_director() {
    if (game_controller* director = __game.get()) {
        director->Scene_stop();
        director->set_enabled(false);
    }
}

void button_controller::game_over() {
    stop_director();
    state_ = screen_state::dying;
    if (auto* d = _data_controller.get()) {
        if (!records().replaying()) d->settle_best();  // the best score first, then the records
        records().match_over(owner_scene().clock().tick, d->score_target());
    }
    start_sequence(r_game_over(), "r_game_over");
}

engine::sequence button_controller::r_game_over() {
    co_await engine::seconds(2);
    open_gameover();
    if (auto* d = _data_controller.get()) d->game_over_init();
    co_await engine::seconds(0.5);
    if (auto* d = _data_controller.get()) d->game_over_score_show();
    if (records().replay_finished()) start_sequence(replay_ending(), "replay_ending");
}

void button_controller::open_gameover() {
    over.open();
    if (state_ == screen_state::dying) state_ = screen_state::offer;
}

void button_controller::close_gameover() { over.close(); }

void button_controller::button_restart() { over.go_on(); }

void button_controller::restart() {
    if (button_restart_bool()) return;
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
    fade(heroes._selectrole, 1, 1);
    fade(home._money, 1, 1);
    state_ = screen_state::heroes;
    switch_music(_audio_game_background1);
    if (game_controller* director = __game.get()) director->object().destroy();
}

// In a match the pause's keys and buttons (Escape, Start and B unless rebound) and a phone's
// back button work the pause button; in the pause window they and the back key resume. On the
// menus the back key belongs to the exit hint. A rebinding screen that is listening takes them.
void button_controller::back_key() {
    const engine::input_state& in = engine::input();
    const control_scheme& scheme = controls();
    if (scheme.capturing()) return;
    if (in.back_pressed() && !in.back_free()) return;  // a screen has closed on it
    // A back press from neither the keyboard nor a controller: the phone's own back button.
    const bool phone_back = in.back_pressed() && !in.key_down(engine::key::escape) &&
        !in.pad_down(engine::pad_button::b) && !in.pad_down(engine::pad_button::back);
    const bool pause = scheme.went_down(action::pause, in) || phone_back;
    if (auto* w = match._window_return.get(); w && w->active_in_scene()) {
        if (pause || in.back_pressed()) return_yes();
        return;
    }
    if (pause && screen() == "playing") button_game_pause();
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
        case screen_state::heroes:
            return shown(heroes._selectrole) ? "roles" : shown(shop._shop) ? "shop" : "start";
        case screen_state::playing: return "playing";
        case screen_state::paused: return "paused";
        case screen_state::dying: return "dying";
        case screen_state::offer: return ADTimer > 0 ? "offer" : "game over";
        case screen_state::restarting: return "restarting";
    }
    return "start";
}

}  // namespace game
