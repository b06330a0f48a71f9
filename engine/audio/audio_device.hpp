#pragma once
// Engine-internal: SDL_mixer behind the audio API. Only channels and cached clips live here; the
// voice table (audio.cpp) decides what plays where. Every call is harmless while closed.
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio.hpp"
#include "engine/audio/pcm.hpp"

namespace engine {

class audio_device {
public:
    static audio_device& instance();
    ~audio_device();
    audio_device(const audio_device&) = delete;
    audio_device& operator=(const audio_device&) = delete;

    /// Initialises SDL audio and opens the mixer, retrying with the fallback driver; false if
    /// neither opens (then SDL audio is shut down again).
    bool open(const audio::open_options& options);
    /// Halts everything, frees the cached clips, closes the mixer and SDL audio.
    void close();
    bool is_open() const { return open_; }
    const std::string& driver() const { return driver_; }

    /// Converts and caches a clip under `name` (replacing one of that name); false if refused.
    bool load(const std::string& name, const pcm_clip& clip);
    void unload(std::string_view name);

    /// Plays a cached clip on `channel` from its start, replacing what was there.
    void play(int channel, std::string_view clip, bool loop, float volume);
    void halt(int channel);
    /// The mixer is playing (or holding paused) something on `channel`.
    bool busy(int channel) const;
    int busy_count() const;
    /// 0..1.
    void set_volume(int channel, float volume);
    void set_master_volume(float volume);
    void pause_all();
    void resume_all();

    void set_probe(bool on);
    audio::probe_reading read_probe() const;
    void reset_probe();

private:
    audio_device();
    struct cache;
    std::unique_ptr<cache> cache_;
    std::string driver_;
    bool open_ = false;
    bool hint_set_ = false;
    bool probe_on_ = false;
};

}  // namespace engine
