/*
 * Starts the game's services and plays sound through two audio sources. Managers::awake publishes
 * the audio service, hands it to the engine, then runs a sequence that starts the listed services
 * and polls them once a frame until all report Started. Changes of music run as a sequence too,
 * fading the background source before it takes the new clip.
 */
#include "shell/managers.hpp"

#include <string>

#include "engine/audio/audio.hpp"
#include "engine/core/log.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

engine::handle<AudioManager> Managers::_Audio;

void Managers::awake() {
    _Audio = engine::handle_of(object().get_component<AudioManager>());
    _start_sequence.clear();
    if (AudioManager* a = _Audio.get()) {
        _start_sequence.push_back(a);
        engine::set_sound(*a, *a);  // the rules play through it without knowing the shell
    }
    start_sequence(Start_up_managers(), "Start_up_managers");
}

void Managers::on_destroy() {
    // Resets the shared handle only if it points at this object's own service, so a Managers that
    // has since published another one keeps it.
    if (_Audio.get() && &_Audio->object() == &object()) _Audio.reset();
}

engine::sequence Managers::Start_up_managers() {
    for (IGameManager* m : _start_sequence) m->Start_up();
    co_await engine::next_frame();
    const int total = int(_start_sequence.size());
    int ready = 0;
    while (ready < total) {
        const int last = ready;
        // Counted afresh on each pass: with one service, ready goes from 0 to 1, the progress line
        // is printed, and the loop ends after one more frame.
        ready = 0;
        for (IGameManager* m : _start_sequence)
            if (m->status() == ManagerStatus::Started) ++ready;
        if (ready > last) engine::log::print("progress", ready, "/", total);
        co_await engine::next_frame();
    }
    engine::log::line("all managers started up");
}

void AudioManager::Start_up() {
    engine::log::line("Audio manager setarting...");
    engine::audio::set_master_volume(1);
    status_ = ManagerStatus::Started;
}

void AudioManager::Play_sound(const std::string& clip) {
    if (auto* s = _audio_source.get()) s->play_one_shot(clip);
}

void AudioManager::Switch_background_sound(const std::string& clip) {
    auto* bg = _audio_background_source.get();
    start_sequence(Lerp(bg ? bg->volume() : 0.f, 0, 2, clip), "Lerp");
}

void AudioManager::Volume_lerp(float main, float target, float time, const std::string& clip) {
    start_sequence(Lerp(main, target, time, clip), "Lerp");
}

// Takes the clip by value because the sequence runs on over later frames, when a caller's string
// may be gone.
engine::sequence AudioManager::Lerp(float main, float target, float time, std::string clip) {
    double elapsed = 0;
    // With a time of 0 the quotient is 0 / 0, not a number, so the test fails and the clip changes
    // with no fade.
    while (elapsed / double(time) < 1) {
        elapsed += frame_time();
        const float k = engine::clamp01(float(elapsed / double(time)));
        if (auto* bg = _audio_background_source.get()) bg->set_volume(engine::lerp(main, target, k));
        co_await engine::next_frame();
    }
    if (auto* bg = _audio_background_source.get()) {
        bg->set_volume(target);
        // Stopped before the volume goes back to 1, so the faded clip is not heard at full volume.
        bg->stop();
        bg->set_volume(1);
        bg->set_loop(true);
        bg->set_clip(clip);
        bg->play();
    }
}

float AudioManager::Sound_volume() const { return engine::audio::master_volume(); }
void AudioManager::set_Sound_volume(float v) { engine::audio::set_master_volume(v); }
float AudioManager::Sound_audio_volume() const { return _audio_source ? _audio_source->volume() : 0.f; }
void AudioManager::set_Sound_audio_volume(float v) {
    if (auto* s = _audio_source.get()) s->set_volume(v);
}
float AudioManager::Sound_bg_volume() const {
    return _audio_background_source ? _audio_background_source->volume() : 0.f;
}
void AudioManager::set_Sound_bg_volume(float v) {
    if (auto* s = _audio_background_source.get()) s->set_volume(v);
}
bool AudioManager::Sound_mute() const { return engine::audio::paused(engine::audio::pause_reason::game); }
void AudioManager::set_Sound_mute(bool on) { engine::audio::set_paused(on, engine::audio::pause_reason::game); }

}  // namespace game
