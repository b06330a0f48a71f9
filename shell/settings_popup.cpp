#include "shell/settings_popup.hpp"

#include "shell/managers.hpp"

namespace game {

void SettingsPopup::On_sound_toggle() {
    if (AudioManager* audio = Managers::_Audio.get()) audio->set_Sound_mute(!audio->Sound_mute());
}

// Moving a slider after a master switch turned the sound off turns it back on (the switches
// keep their looks).
void SettingsPopup::sound_back_on() {
    AudioManager* audio = Managers::_Audio.get();
    if (audio && volume_copy && audio->Sound_volume() == 0) audio->set_Sound_volume(volume_copy());
}

void SettingsPopup::OnSoundValue_audio(float volume) {
    sound_back_on();
    if (AudioManager* audio = Managers::_Audio.get()) audio->set_Sound_audio_volume(volume);
}

void SettingsPopup::OnSoundValue_bg(float volume) {
    sound_back_on();
    if (AudioManager* audio = Managers::_Audio.get()) audio->set_Sound_bg_volume(volume);
}

}  // namespace game
