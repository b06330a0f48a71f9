// The best run watched again: a match of its own played from the recording, marked as a replay,
// saving nothing; any key, click or touch (or its end) goes back to the start screen.
#include "director/game_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/ui_text.hpp"
#include "frontend/button_controller.hpp"
#include "player/life_time.hpp"
#include "progress/data_controller.hpp"
#include "records/records.hpp"

namespace game {

void button_controller::watch_best_run() {
    if (state_ != screen_state::start || fading() || records().replaying()) return;
    std::string error;
    if (!records().begin_replay(error)) {
        engine::log::warning("watch best run: " + error);
        return;
    }
    start_replay(records().best_run()->role);
}

void button_controller::watch_run(run_recording run) {
    if (select_role_finish() || fading() || records().replaying()) return;
    const int role = run.role;
    std::string error;
    if (role < 1 || role > 4 || !records().begin_replay_of(std::move(run), error)) {
        pop_up(error.empty() ? "This run cannot be played." : "This run cannot be played: " + error + ".");
        return;
    }
    start_replay(role);
}

void button_controller::start_replay(int role) {
    play(_audio_button_down);
    engine::settings().begin_scratch();
    switch_music(_audio_game_background);
    change_screen(screen_state::playing);
    if (auto* hud = match._game.get())
        if (auto* bar = hud->get_component_in_children<Life_time>()) bar->init();
    chosen_before_replay_ = player_selective;
    player_selective = role;
    if (auto* d = _data_controller.get()) d->score = 0;
    // As a match from the role screen: the random streams are set before the match is made.
    records().match_started(role, owner_scene().clock().tick, 0);
    create_match();
}

void button_controller::leave_replay() {
    if (!records().replaying()) return;
    records().end_replay();
    engine::settings().end_scratch();
    if (auto* d = _data_controller.get()) d->reload_saved();
    stop_director();
    stop_sequence("Button_restart");  // a restart from the replay's game over goes nowhere now
    end_match();
    if (auto* panel = over._gameover.get()) panel->set_active(false);
    if (auto* w = match._window_return.get()) w->set_active(false);
    owner_scene().set_time_scale(1);
    if (auto* hud = match._game.get()) hud->set_active(false);
    if (auto* mark = how_to._replay_mark.get()) mark->set_active(false);
    // The start screen comes back as it left, faded in, its buttons shown and taking presses;
    // the hero chosen is the player's again.
    player_selective = chosen_before_replay_;
    change_screen(screen_state::start);
    switch_music(_audio_game_background1);
    if (auto* o = how_to._watch_best.get()) o->set_active(records().best_run() != nullptr);
}

void button_controller::replay_update() {
    const bool replaying = records().replaying();
    if (auto* mark = how_to._replay_mark.get()) {
        if (mark->active_self() != replaying) mark->set_active(replaying);
        // What is shown is the recorded run, until it goes out of step.
        if (auto* text = mark->find_child("text"); replaying && text)
            if (auto* t = text->get_component<engine::ui_text>()) {
                const bool out_of_step = records().replay() == records_keeper::replay_state::differs;
                const std::string want = out_of_step
                    ? "REPLAY: PLAYS DIFFERENTLY"
                    : (records().replayed().daily ? "REPLAY: DAILY " : "REPLAY: BEST ") +
                        std::to_string(records().replayed().score);
                if (t->text != want) t->set_text(want);
            }
    }
    if (auto* o = how_to._watch_best.get()) {
        const bool offer = records().best_run() != nullptr && !replaying;
        if (o->active_self() != offer) o->set_active(offer);
    }
    if (replaying && records().take_interrupt()) {
        leave_replay();
        return;
    }
    // Out of step, a replay has nothing more to show: it ends as one at its end does.
    records().replay_tick(owner_scene().clock().tick);
    if (records().replay() == records_keeper::replay_state::differs &&
        !match_steps().is_sequence_running("replay_ending"))
        match_steps().run(replay_ending(), "replay_ending");
}

// After the replayed match's game over has shown its score.
engine::sequence button_controller::replay_ending() {
    co_await engine::seconds(3.5);
    leave_replay();
}

void button_controller::start_records() { how_to.open_records(); }

void button_controller::records_close() { how_to.close_records(); }

}  // namespace game
