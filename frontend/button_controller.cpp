// The controller's entry points that the screens answer, and what the screens share.
#include "frontend/button_controller.hpp"

#include "engine/core/platform.hpp"
#include "frontend/ui_controller.hpp"
#include "player/roster.hpp"
#include "shell/managers.hpp"

namespace game {

std::string role_key(int role) { return std::string(hero_of(role).key.name); }

// The action keeps a handle and the member pointer, not the reference, so a button that outlives
// the controller gets null at the press and does nothing.
std::function<void()> calls(button_controller& c, void (button_controller::*fn)()) {
    return [self = c.self_as<button_controller>(), fn] {
        if (auto* b = self.get()) (b->*fn)();
    };
}

void button_controller::play(const std::string& clip) const {
    if (clip.empty()) return;
    if (AudioManager* audio = Managers::_Audio.get()) audio->Play_sound(clip);
}

// Without a UI_controller no fade counts as running, so callers that refuse changes during a fade
// let them through.
bool button_controller::fading() const {
    const UI_controller* ui = _UI_controller.get();
    return ui && ui->is_play_animator != 0;
}

void button_controller::fade(const object_ref& panel, int direction, float time) {
    if (auto* ui = _UI_controller.get()) ui->color_a(panel.get(), direction, time);
}

// The order of the calls is also an order of needs: daily hangs on home._start and
// heroes._selectrole, the sound openers on match._window_return, and the bindings on
// sound._settings, so each comes after the screen that owns those objects. The children "buttons"
// and "window" are dereferenced unchecked and must exist under these names.
void button_controller::build(engine::scene_object& canvas, engine::scene_object& hud, data_controller& progress) {
    match._game = hud.self();
    home.build_start(canvas);
    shop.build(canvas);
    heroes.build(canvas);
    home.build_money(canvas, progress);  // over the shop and the hero screen
    match.build(canvas, hud);
    over.build(canvas, progress);
    home.build_windows(canvas);  // over everything else
    how_to.build(canvas, hud);
    daily.build(*home._start->find_child("buttons"), *heroes._selectrole, hud);
    leaderboard.build(canvas, *home._start->find_child("buttons"));
    sound.build(canvas);
    sound.add_openers(*home._start->find_child("buttons"), *match._window_return->find_child("window"));
    bindings.build(canvas, *sound._settings->object().find_child("window"));  // over the settings
    if constexpr (!engine::is_web_page) home.build_quit_hint(canvas);  // a page is left by its browser
}

// The start screen's windows.
void button_controller::start_Quit() { home.open_quit(); }
void button_controller::Quit_no() { home.close_quit(); }
void button_controller::video_close() { home.close_video(); }

// The sound switches.
void button_controller::start_video() {
    // Both sound switches go through the one flip_master_volume and differ just in the image and
    // the two sprites they hand it.
    sound.flip_master_volume(home._button_audioSwitch.get(), home._button_audioSwitch_sprite_start,
                             home._button_audioSwitch_sprite_close);
}
void button_controller::button_game_voice() {
    sound.flip_master_volume(match._button_game_audioSwitch.get(), match._button_game_sprite_start,
                             match._button_game_sprite_close);
}

void button_controller::start_daily() {
    // Asked before start_start, because the change it makes can begin a fade of its own; asked
    // afterwards, that fade would pass for a refusal.
    const bool refused = fading();  // start_start clicks and does nothing more
    start_start();
    // The state is checked too: the daily window opens only if the change really ended on the hero
    // screen.
    if (!refused && state() == screen_state::heroes) daily.open(daily_date::today());
}

// The hero screen.
void button_controller::Select_role_flush() { heroes.refresh(); }
void button_controller::Select_role_1() { heroes.choose(1); }
void button_controller::Select_role_2() { heroes.choose(2); }
void button_controller::Select_role_3() { heroes.choose(3); }
void button_controller::Select_role_4() { heroes.choose(4); }
void button_controller::button_player_down(int role) { heroes.press(role, true); }
void button_controller::button_player_up(int role) { heroes.press(role, false); }
// The role offered is the argument; the digit in these three names plays no part.
void button_controller::wnat_buy_player_2(int playerID) { heroes.offer(playerID); }
void button_controller::wnat_buy_player_3(int playerID) { heroes.offer(playerID); }
void button_controller::wnat_buy_player_4(int playerID) { heroes.offer(playerID); }
void button_controller::buy_promptBox(int playerID) { heroes.bind_confirm(playerID); }
void button_controller::close_popbox() { heroes.close_prompt(); }
// Roles 2 and 3 are confirmed by a video and role 4 by gold, with the role fixed here rather than
// passed in.
void button_controller::buy_player_2() { heroes.confirm_video(2); }
void button_controller::buy_player_3() { heroes.confirm_video(3); }
void button_controller::buy_player_4() { heroes.confirm_gold(4); }
void button_controller::SetRole(const std::string& playerID) { heroes.unlock(playerID); }

}  // namespace game
