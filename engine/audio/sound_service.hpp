#pragma once
// The game's audio service as every component reaches it: effects and music by clip name. The
// game's own service (its music and effects sources, master volume, mute) puts itself in place
// here when its scene starts, so the game's rules play sounds without knowing who owns them.
#include <string>

namespace engine {

class component;

class sound_service {
public:
    virtual ~sound_service() = default;
    /// One overlapping one-shot of `clip` on the effects.
    virtual void Play_sound(const std::string& clip) = 0;
    /// The music changes to `clip` (the old one fades out first).
    virtual void Switch_background_sound(const std::string& clip) = 0;
};

/// Puts `service`, which `owner` carries, in place; it is gone again once `owner` is destroyed.
void set_sound(component& owner, sound_service& service);
/// The service in place, or nullptr (before the scene's start-up, after its end).
sound_service* sound();

}  // namespace engine
