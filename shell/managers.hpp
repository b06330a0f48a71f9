#pragma once
// Start-up of the game's services and the audio service every other component plays through.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/sound_service.hpp"
#include "engine/core/component.hpp"
#include "engine/core/scene.hpp"

namespace game {

enum class ManagerStatus { Shutdown = 0, Initializing = 1, Started = 2 };

/// A start-up service.
class IGameManager {
public:
    virtual ~IGameManager() = default;
    virtual ManagerStatus status() const = 0;
    virtual void Start_up() = 0;
};

/// Owns the music source and the effects source.
class AudioManager : public engine::component, public IGameManager, public engine::sound_service {
public:
    engine::handle<engine::audio_source> _audio_background_source;  // music
    engine::handle<engine::audio_source> _audio_source;  // effects

    ManagerStatus status() const override { return status_; }
    void Start_up() override;

    /// One overlapping one-shot on the effects source.
    void Play_sound(const std::string& clip) override;
    /// Fades the music out over 2 s, then starts `clip` looping at volume 1.
    void Switch_background_sound(const std::string& clip) override;
    void Volume_lerp(float main, float target, float time, const std::string& clip);
    engine::sequence Lerp(float main, float target, float time, std::string clip);

    float Sound_volume() const;
    void set_Sound_volume(float v);
    float Sound_audio_volume() const;
    void set_Sound_audio_volume(float v);
    float Sound_bg_volume() const;
    void set_Sound_bg_volume(float v);
    bool Sound_mute() const;
    void set_Sound_mute(bool on);

private:
    ManagerStatus status_ = ManagerStatus::Shutdown;
};

/// Starts the services in order when the scene is created and publishes the audio service.
class Managers : public engine::component {
public:
    /// The audio service; empty only before the main scene exists.
    static engine::handle<AudioManager> _Audio;

    void awake() override;
    void on_destroy() override;

private:
    engine::sequence Start_up_managers();
    std::vector<IGameManager*> _start_sequence;
};

}  // namespace game
