/*
 * Plays one main clip and a list of overlapping one-shots, holding just their voice ids and asking
 * the audio calls for playback state. Volume, mute and loop changes go straight to voices already
 * started, while starting needs an active, enabled source. Each update advances the voices by one
 * fixed tick, then drops finished one-shots.
 */
#include "engine/audio/audio_source.hpp"

#include <algorithm>
#include <cmath>

#include "engine/time/clock.hpp"

namespace engine {

namespace {
// NaN compares false with both bounds, so std::clamp alone would hand it back.
float clamp01(float v) { return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }
}  // namespace

// Volume 0.5 with scale 0.5 gives 0.25; mute leaves volume_ untouched, so unmuting restores the
// level.
float audio_source::level(float scale) const { return mute_ ? 0.f : volume_ * scale; }

void audio_source::apply_volume() {
    audio::set_voice_volume(main_, level(1));
    for (auto& s : one_shots_) audio::set_voice_volume(s.id, level(s.scale));
}

void audio_source::set_volume(float v) {
    volume_ = clamp01(v);
    apply_volume();
}

void audio_source::set_mute(bool on) {
    mute_ = on;
    apply_volume();
}

void audio_source::set_loop(bool on) {
    loop_ = on;
    audio::set_voice_loop(main_, on);
}

void audio_source::play() {
    if (!is_active_and_enabled()) return;
    audio::stop_voice(main_);
    main_ = audio::start_voice(clip_, loop_, level(1));
}

void audio_source::stop() {
    audio::stop_voice(main_);
    main_ = {};
    for (auto& s : one_shots_) audio::stop_voice(s.id);
    one_shots_.clear();
}

bool audio_source::play_one_shot(std::string_view clip, float volume_scale) {
    if (!is_active_and_enabled()) return false;
    const float scale = clamp01(volume_scale);
    const auto id = audio::start_voice(clip, false, level(scale));
    // A failed start shows as an id that isn't playing; it is neither kept nor counted.
    if (!audio::voice_playing(id)) return false;
    one_shots_.push_back({id, scale});
    // These counts outlive their voices: stop and update leave them alone.
    auto it = std::find_if(started_.begin(), started_.end(), [&](const auto& e) { return e.first == clip; });
    if (it == started_.end()) started_.emplace_back(recycled_string(clip.data(), clip.size()), 1);
    else ++it->second;
    return true;
}

int audio_source::one_shots_started(std::string_view clip) const {
    for (const auto& [name, n] : started_)
        if (name == clip) return n;
    return 0;
}

int audio_source::one_shots_playing() const {
    return int(std::count_if(one_shots_.begin(), one_shots_.end(),
                             [](const one_shot& s) { return audio::voice_playing(s.id); }));
}

void audio_source::update() {
    audio::advance_voice(main_, game_clock::tick_seconds);
    for (auto& s : one_shots_) audio::advance_voice(s.id, game_clock::tick_seconds);
    std::erase_if(one_shots_, [](const one_shot& s) { return !audio::voice_playing(s.id); });
}

}  // namespace engine
