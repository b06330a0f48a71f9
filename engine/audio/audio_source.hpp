#pragma once
// A sound emitter on a scene object: one clip it plays (music, a loop) and any number of
// overlapping one-shots (effects). Its state runs on game time, so it reads the same with a
// device and in silent mode.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/recycle.hpp"
#include "engine/audio/voices.hpp"
#include "engine/core/component.hpp"

namespace engine {

/// Plays on the mixer's channels; the game's audio service keeps one for music, one for effects.
class audio_source : public component {
public:
    audio_source() {
        // Room taken before play: what a source plays at once, and the names it has played (the
        // menus' source plays a score of clips).
        one_shots_.reserve(16);
        started_.reserve(32);
    }
    /// The clip `play` starts: a name given to `audio::add_clip`. Takes effect on the next `play`.
    void set_clip(std::string name) { clip_ = std::move(name); }
    /// The clip `play` starts.
    const std::string& clip() const { return clip_; }

    /// 0..1 (clamped); applies at once to the clip and to this source's one-shots.
    void set_volume(float v);
    /// The source volume 0..1 (mute not counted).
    float volume() const { return volume_; }

    /// Applies at once: switching it off lets the clip end at the end of its current pass.
    void set_loop(bool on);
    /// The clip starts over at its end.
    bool loop() const { return loop_; }

    /// Silences this source without stopping it: positions go on.
    void set_mute(bool on);
    /// Silenced by `set_mute`.
    bool mute() const { return mute_; }

    /// Starts the clip from its beginning (again, if it was playing). Ignored on a source that is
    /// not active and enabled; logged if the clip is unknown.
    void play();
    /// Stops the clip and every one-shot of this source.
    void stop();
    /// The clip is playing (one-shots not counted). Stays true through a pause.
    bool is_playing() const { return audio::voice_playing(main_); }
    /// Seconds into the clip; 0 when stopped.
    double position() const { return audio::voice_position(main_); }

    /// Plays `clip` once on a free channel, over whatever this or any source plays; never takes a
    /// channel that is in use (the music is never cut). False if the clip is unknown or every
    /// channel is busy. The effective volume is `volume() * volume_scale`.
    bool play_one_shot(std::string_view clip, float volume_scale = 1);
    /// One-shots of this source still playing.
    int one_shots_playing() const;
    /// One-shots of `clip` this source has started since it was made (heard or not).
    int one_shots_started(std::string_view clip) const;

    /// Moves the voices on by one tick of unscaled game time: the time scale (the game's pause
    /// screen) does not slow sound; `audio::set_paused` stops it.
    void update() override;
    /// Deactivated or destroyed, a source stops everything it plays.
    void on_disable() override { stop(); }
    void on_destroy() override { stop(); }

private:
    struct one_shot {
        audio::voice_id id;
        float scale = 1;
    };
    float level(float scale) const;
    void apply_volume();

    std::string clip_;
    // Recycled memory: objects that play (a block, a coin) come and go all match long.
    recycled_vector<std::pair<recycled_string, int>> started_;  // per clip; a handful of names
    float volume_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    audio::voice_id main_;
    recycled_vector<one_shot> one_shots_;
};

}  // namespace engine
