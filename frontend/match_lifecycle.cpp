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

namespace {
constexpr double offer_seconds = 5;  // the revive offer, and the bar that shows it
}

void button_controller::create_match() {
    const auto i = std::size_t(player_selective - 1);
    if (!_Game || i >= _players.size() || !_players[i]) return;
    match_parts m = game::create_match(owner_scene(), *_Game, *_players[i], _data_controller.get(), _game.get());
    select_role_finish = true;
    __game = engine::handle_of(m.director);
}

void button_controller::Select_role_start() {
    if (select_role_finish || fading()) return;
    play(_audio_button_down);
    switch_music(_audio_game_background);
    fade(_game, 1, 1);
    fade(heroes._selectrole, 0, 1);
    fade(_money, 0, 1);
    // Before the match is made: its recording begins where the random streams stand now.
    records().match_started(player_selective, owner_scene().clock().tick, read_saved(saved_keys::best_score));
    create_match();
}

void button_controller::Revive_role_start() {
    // Only a lost match whose game-over screen is shown can be revived: a callback that comes
    // after a restart or a second one for the same offer would make a match behind the menus.
    const auto* panel = _gameover.get();
    if (!match_lost_ || !panel || !panel->active_in_scene()) {
        engine::log::warning("revive ignored: no lost match is waiting for one");
        return;
    }
    engine::log::line("让我们继续！！！");
    play(_audio_button_down);
    switch_music(_audio_game_background);
    close_gameover();
    match_lost_ = false;
    if (game_controller* director = __game.get()) {
        select_role_finish = false;
        button_restart_bool = false;
        director->object().destroy();
    }
    records().match_revived(owner_scene().clock().tick);
    create_match();
}

void button_controller::button_game_pause() {
    play(_audio_button_down);
    owner_scene().set_time_scale(0);
    if (auto* w = _window_return.get()) w->set_active(true);
}

void button_controller::return_yes() {
    play(_audio_button_down);
    if (auto* w = _window_return.get()) w->set_active(false);
    owner_scene().set_time_scale(1);
}

void button_controller::return_no() {
    play(_audio_button_down);
    if (auto* w = _window_return.get()) w->set_active(false);
    owner_scene().set_time_scale(1);
    stop_director();
    if (auto* player = owner_scene().find("player"))
        if (auto* mover = player->get_component<player_move>())
            if (auto* pad = mover->finger_pad.get()) pad->destroy();
    button_restart_pause();
}

void button_controller::button_restart_pause() {
    play(_audio_button_down);
    engine::log::line(button_restart_bool ? "True" : "False");
    if (button_restart_bool) return;
    button_restart_bool = true;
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
    match_lost_ = true;
    if (auto* d = _data_controller.get()) records().match_over(owner_scene().clock().tick, d->score_target());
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
    auto* panel = _gameover.get();
    if (!panel || panel->active_in_scene()) return;
    ADTimer = 5;
    totalTime = 5;
    if (auto* bar = m_Slider.get()) bar->set_value(0);
    isStart = true;
    // Each offer counts its own five seconds: the count of an offer answered by a revive may
    // still be running.
    stop_sequence("CountDown");
    start_sequence(CountDown(), "CountDown");
    panel->set_active(true);
    panel->set_local_scale({0, 0, 0});
    if (auto* g = _gameover_fsm.get()) g->send("gameover_anima");
}

engine::sequence button_controller::CountDown() {
    while (totalTime > 0) {
        co_await engine::seconds(1);
        --totalTime;
        ADTimer = totalTime;
        if (ADTimer <= 0)
            if (auto* img = JiXu_Image.get()) img->set_sprite(JiXu_Sprite2);
        engine::log::print(ADTimer);
    }
}

void button_controller::close_gameover() {
    auto* g = _gameover_fsm.get();
    if (!g || !g->get_bool("can_close")) return;
    g->send("game_anima");
    start_sequence(gameover_active_false(), "gameover_active_false");
    g->set_bool("can_close", false);
}

engine::sequence button_controller::gameover_active_false() {
    co_await engine::seconds(0.6);
    if (auto* panel = _gameover.get()) panel->set_active(false);
}

void button_controller::button_restart() {
    play(_audio_button_down);
    if (ADTimer > 0) {
        if (auto* api = m_MyAPI.get()) api->GetReviveRole();
        return;
    }
    if (button_restart_bool) return;
    button_restart_bool = true;
    if (auto* d = _data_controller.get()) d->drop_score();
    start_sequence(Button_restart(), "Button_restart");
}

engine::sequence button_controller::Button_restart() {
    match_lost_ = false;
    if (owner_scene().clock().time_scale == 0) {
        owner_scene().set_time_scale(1);
        if (auto* w = _window_return.get()) w->set_active(false);
    }
    if (auto* hud = _game.get()) hud->set_active(false);
    close_gameover();
    co_await engine::seconds(0.5);
    fade(heroes._selectrole, 1, 1);
    fade(_money, 1, 1);
    button_restart_bool = false;
    select_role_finish = false;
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
    if (auto* w = _window_return.get(); w && w->active_in_scene()) {
        if (pause || in.back_pressed()) return_yes();
        return;
    }
    if (pause && screen() == "playing") button_game_pause();
}

void button_controller::update() {
    replay_update();
    if (select_role_finish && !match_lost_)
        if (auto* d = _data_controller.get()) records().match_tick(owner_scene().clock().tick, d->score_target());
    back_key();
    if (isStart)
        if (auto* bar = m_Slider.get()) {
            if (bar->value() >= 1) return;  // a full bar ends this frame's step, key included
            // Summed in float, 300 steps of 1/300 fall a hair short of 1: a full bar is full.
            const float next = bar->value() + float(frame_time() / offer_seconds);
            bar->set_value(next >= 1 - 1e-5f ? 1.f : next);
        }
    if (engine::dev_key_down(engine::key::i)) {
        engine::scene& s = owner_scene();
        s.set_time_scale(s.clock().time_scale == 1 ? 0 : 1);
    }
}

std::string button_controller::screen() const {
    auto active = [](const object_ref& o) { return o.get() && o->active_in_scene(); };
    if (button_restart_bool) return "restarting";
    if (active(_gameover)) return ADTimer > 0 ? "offer" : "game over";
    if (match_lost_) return "dying";
    if (select_role_finish)
        return owner_scene().clock().time_scale == 0 && active(_window_return) ? "paused" : "playing";
    if (active(heroes._selectrole)) return "roles";
    if (active(_shop)) return "shop";
    return "start";
}

}  // namespace game
