/*
 * Builds the sound panel closed, puts the buttons that open it on two other screens, and turns the
 * master volume off and on. Data runs in a loop: the mute button and the sliders call the
 * SettingsPopup on the panel, while settings_view copies the audio manager's state back into the
 * widgets. Showing and hiding go as events to the panel's state graph, which `build` leaves in
 * `_settings`. The callbacks keep handles and look their targets up at each call, so a press after
 * a target has gone does nothing.
 */
#include "frontend/sound_screen.hpp"

#include "engine/graph/state_graph.hpp"
#include "engine/ui/slider.hpp"
#include "engine/render/palette.hpp"
#include "frontend/button_controller.hpp"
#include "frontend/screen_graphs.hpp"
#include "frontend/ui_kit.hpp"
#include "shell/managers.hpp"
#include "shell/settings_popup.hpp"

namespace game {

using namespace ui_kit;

using engine::handle_of;

namespace {

/// Keeps the panel showing the sound as it is: the sliders when it opens, the toggle's label.
class settings_view : public engine::component {
public:
    engine::handle<engine::slider> effects, music;
    engine::handle<engine::ui_text> mute_label;

    // The values are set without notifying, since the listeners would send the volume just read
    // back through the popup. Each handle is tested, so an enable before `build` has filled them
    // in changes nothing.
    void on_enable() override {
        game::AudioManager* audio = game::Managers::_Audio.get();
        if (!audio) return;
        if (auto* s = effects.get()) s->set_value_without_notify(audio->Sound_audio_volume());
        if (auto* s = music.get()) s->set_value_without_notify(audio->Sound_bg_volume());
    }
    // Read at every update and not at the click, so the label follows a mute changed from
    // elsewhere while the panel is open.
    void update() override {
        const game::AudioManager* audio = game::Managers::_Audio.get();
        if (auto* t = mute_label.get(); t && audio) t->set_text(audio->Sound_mute() ? "SOUND: MUTED" : "SOUND: ON");
    }
};

// The caption and the track share `y`. The caption's pivot is its left middle, so its 200 units
// run from x = 60 to 260, short of the track's offset of 270.
engine::slider& volume_slider(engine::scene_object& parent, const char* name, const char* text, float y) {
    label(parent, std::string(name) + "_label", text, 30, {0, 0.5f}, {60, y}, {200, 44}, palette::dim_text, -1)
        .object()
        .get_component<engine::ui_rect>()
        ->pivot = {0, 0.5f};
    auto& track = parent.add_child(name);
    track.add_component<engine::ui_rect>().place({0, 0.5f}, {270, y}, {420, 40});
    return slider_on(track, 48);
}

}  // namespace

void sound_screen::build(engine::scene_object& canvas) {
    auto& panel = screen(canvas, "settings", true);
    auto& graph = panel.add_component<engine::state_graph>(window_behaviour());
    auto& w = panel.add_child("window");
    w.add_component<engine::ui_rect>().place({0.5f, 0.5f}, {0, 0}, {760, 560});
    frame(w, "ui_panel");
    label(w, "title", "SOUND", 48, {0.5f, 1}, {0, -44}, {600, 64}, palette::title);

    auto& popup = panel.add_component<game::SettingsPopup>();
    // A function and not a number: the popup gets the value of the moment it asks, or 0 once the
    // front end is gone.
    popup.volume_copy = [front = c_.self_as<game::button_controller>()] {
        const game::button_controller* b = front.get();
        return b ? b->sound.volume_copy : 0.f;
    };
    auto self = popup.self_as<game::SettingsPopup>();
    auto& mute = push_button(w, "mute", "ui_button", "SOUND: ON", {0.5f, 0.5f}, {0, 70}, {380, 88}, [self] {
        if (auto* p = self.get()) p->On_sound_toggle();
    });
    auto& effects = volume_slider(w, "effects", "Effects", -30);
    effects.on_value_changed.add_persistent_listener([self](float v) {
        if (auto* p = self.get()) p->OnSoundValue_audio(v);
    });
    auto& music = volume_slider(w, "music", "Music", -110);
    music.on_value_changed.add_persistent_listener([self](float v) {
        if (auto* p = self.get()) p->OnSoundValue_bg(v);
    });
    auto g = handle_of(&graph);
    auto close_window = [g] {
        if (auto* gr = g.get()) gr->send("close");
    };
    auto& close = icon_button(w, "close", "icon_close", {1, 1}, {-20, -20}, 84, close_window);
    auto& view = panel.add_component<settings_view>();
    view.effects = handle_of(&effects);
    view.music = handle_of(&music);
    // `push_button` makes the child "label" only for a non-empty text, so the mute button must be
    // created with one.
    view.mute_label = handle_of(mute.object().find_child("label")->get_component<engine::ui_text>());
    focus_screen(panel, 30, &close, close_window);
    // Switched off last: the next activation then runs `on_enable` with the view's handles filled
    // in.
    panel.set_active(false);
    _settings = handle_of(&graph);
}

// The start screen's and the pause window's buttons that open the settings.
void sound_screen::add_openers(engine::scene_object& start_buttons, engine::scene_object& pause_window) {
    // `_settings` is looked up at the press, so these buttons may be made before the panel is
    // built.
    auto open = [front = c_.self_as<button_controller>()] {
        button_controller* b = front.get();
        if (!b) return;
        b->play(b->_audio_button_down);
        if (auto* g = b->sound._settings.get()) g->send("open");
    };
    icon_button(start_buttons, "settings", "icon_music_on", {0, 1}, {164, -64}, 88, open);
    icon_button(pause_window, "settings", "icon_music_on", {1, 1}, {-20, -20}, 84, open);
}

// The volume itself is the state, with no separate flag. At 0.8 a press keeps 0.8 in `volume_copy`
// and sets 0; the next press finds 0 and sets 0.8 again. The copy must be taken before the volume
// is zeroed. `look` may be null, and without an audio manager neither the volume nor the look
// changes.
void sound_screen::flip_master_volume(engine::ui_image* look, const std::string& on, const std::string& off) {
    AudioManager* audio = Managers::_Audio.get();
    if (!audio) return;
    if (audio->Sound_volume() != 0) {
        volume_copy = audio->Sound_volume();
        audio->set_Sound_volume(0);
        if (look) look->set_sprite(off);
    } else {
        audio->set_Sound_volume(volume_copy);
        if (look) look->set_sprite(on);
    }
    c_.play(c_._audio_button_down);  // heard only when the sound has just come on
}

}  // namespace game
