#pragma once
// The sound settings panel: a mute toggle and the effects and music volumes.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace game {

class button_controller;

class SettingsPopup : public engine::component {
public:
    /// Whose `volume_copy` brings the sound back after a master switch turned it off.
    engine::handle<button_controller> _button_controller;

    /// Mutes everything, or lets it all play on again.
    void On_sound_toggle();
    /// The effects volume, 0..1.
    void OnSoundValue_audio(float volume);
    /// The music volume, 0..1 (until the next change of music, which starts at 1).
    void OnSoundValue_bg(float volume);

private:
    void sound_back_on();
};

}  // namespace game
