#pragma once
// Engine-internal: SDL_mixer behind the audio API. Only channels and cached clips live here; the
// voice table (audio.cpp) decides what plays where. Every call is harmless while closed.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio.hpp"
#include "engine/audio/pcm.hpp"

namespace engine {

/// SDL_mixer, opened once per run; state lives in the .cpp so no SDL type leaks out.
class audio_device {
public:
    /// The one mixer of the process.
    static audio_device& instance();
    /// Leaves SDL alone: `close` must have run before SDL_Quit.
    ~audio_device();
    audio_device(const audio_device&) = delete;
    audio_device& operator=(const audio_device&) = delete;

    /// Initialises SDL audio and opens the mixer, retrying with the fallback driver; false if
    /// neither opens (then SDL audio is shut down again).
    bool open(const audio::open_options& options);
    /// Halts everything, frees the cached clips, closes the mixer and SDL audio.
    void close();
    /// A device is mixing.
    bool is_open() const { return open_; }
    /// SDL's name of the driver in use; empty when closed.
    const std::string& driver() const { return driver_; }

    /// Converts and caches a clip under `name` (replacing one of that name); false if refused.
    bool load(const std::string& name, const pcm_clip& clip);
    /// Frees a cached clip; channels playing it stop.
    void unload(std::string_view name);

    /// Plays a cached clip on `channel` from its start, replacing what was there. `crowd` scales
    /// what is heard (and stays with the channel through volume changes): the share of one copy
    /// among copies of a clip started together.
    void play(int channel, std::string_view clip, bool loop, float volume, float crowd = 1);
    /// Lowers every looping channel (the music) smoothly for `seconds` from now, so that a sound
    /// that matters is heard over it; a longer duck already running is kept.
    void duck_loops(double seconds);
    /// Stops `channel` at once.
    void halt(int channel);
    /// The mixer is playing (or holding paused) something on `channel`.
    bool busy(int channel) const;
    /// Channels the mixer is playing or holding paused.
    int busy_count() const;
    /// 0..1.
    void set_volume(int channel, float volume);
    /// 0..1, over every channel.
    void set_master_volume(float volume);
    /// Holds every channel where it is.
    void pause_all();
    /// Lets every held channel go on.
    void resume_all();

    /// The post-mix probe behind audio::set_postmix_probe.
    void set_probe(bool on);
    /// Peak and frames since the last reset.
    audio::probe_reading read_probe() const;
    /// Peak and frames back to 0.
    void reset_probe();

private:
    audio_device();
    struct cache;
    std::unique_ptr<cache> cache_;
    std::string driver_;
    bool open_ = false;
    bool hint_set_ = false;
    bool probe_on_ = false;
    std::array<float, audio::channel_count> crowd_{};  // each channel's share as a copy in a crowd
};

}  // namespace engine
