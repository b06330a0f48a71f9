// The two master sound switches: the start screen's and the HUD's, each with its own looks.
#include "frontend/button_controller.hpp"
#include "shell/managers.hpp"

namespace game {

void button_controller::flip_master_volume(engine::ui_image* look, const std::string& on, const std::string& off) {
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
    play(_audio_button_down);  // heard only when the sound has just come on
}

void button_controller::start_video() {
    flip_master_volume(_button_audioSwitch.get(), _button_audioSwitch_sprite_start, _button_audioSwitch_sprite_close);
}

void button_controller::button_game_voice() {
    flip_master_volume(match._button_game_audioSwitch.get(), match._button_game_sprite_start, match._button_game_sprite_close);
}

}  // namespace game
