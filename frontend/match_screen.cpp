/*
 * Builds the HUD's two buttons and the pause window, then opens and closes that window while
 * stopping and restarting the scene's time. build has to run before the rest, because it fills the
 * handles that pause, resume and paused read. Clicks go to the controller held in c_, which also
 * supplies the sounds and the scene.
 */
#include "frontend/match_screen.hpp"

#include "engine/core/scene.hpp"
#include "engine/ui/group_opacity.hpp"
#include "engine/render/palette.hpp"
#include "frontend/button_controller.hpp"
#include "frontend/ui_kit.hpp"

namespace game {

using namespace ui_kit;
using engine::handle_of;

void match_screen::build(engine::scene_object& canvas, engine::scene_object& hud) {
    hud.add_component<engine::group_opacity>();
    icon_button(hud, "pause", "icon_pause", {1, 1}, {-60, -60}, 88, calls(c_, &button_controller::button_game_pause));
    auto& sound = icon_button(hud, "sound", _button_game_sprite_start, {1, 1}, {-160, -60}, 88,
                              calls(c_, &button_controller::button_game_voice));
    // The handle keeps the image of the child named icon, not the button's own, so icon_button
    // must give the button such a child.
    _button_game_audioSwitch = handle_of(sound.object().find_child("icon")->get_component<engine::ui_image>());
    hud.set_active(false);
    _game = hud.self();

    auto& pause_obj = screen(canvas, "window_return", true);
    auto& w = pause_obj.add_child("window");
    w.add_component<engine::ui_rect>().place({0.5f, 0.5f}, {0, 0}, {600, 400});
    frame(w, "ui_panel");
    label(w, "title", "PAUSED", 56, {0.5f, 1}, {0, -44}, {500, 70}, palette::title);
    auto& go_on = push_button(w, "resume", "ui_button", "RESUME", {0.5f, 0}, {0, 166}, {340, 96},
                              calls(c_, &button_controller::return_yes), 38);
    push_button(w, "leave", "ui_button", "LEAVE", {0.5f, 0}, {0, 48}, {340, 96},
                calls(c_, &button_controller::return_no), 38);
    focus_screen(pause_obj, 10, &go_on, calls(c_, &button_controller::return_yes));
    pause_obj.set_active(false);
    _window_return = pause_obj.self();
}

void match_screen::pause() {
    c_.play(c_._audio_button_down);
    // At scale 0 scaled time stands still, so an animation over the paused match has to count real
    // time.
    c_.owner_scene().set_time_scale(0);
    if (auto* w = _window_return.get()) w->set_active(true);
}

void match_screen::resume() {
    c_.play(c_._audio_button_down);
    if (auto* w = _window_return.get()) w->set_active(false);
    c_.owner_scene().set_time_scale(1);
}

// Reads the window itself and not a separate flag, so a window that is gone counts as not paused.
bool match_screen::paused() const {
    const auto* w = _window_return.get();
    return w && w->active_in_scene();
}

}  // namespace game
