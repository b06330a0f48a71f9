#pragma once
// The sound settings panel: a mute toggle and the effects and music volumes.
#include <functional>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace game {

class SettingsPopup : public engine::component {
public:
    /// The master volume to bring back after a master switch turned the sound off (the front
    /// end's `volume_copy`, which the switches keep).
    std::function<float()> volume_copy;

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
