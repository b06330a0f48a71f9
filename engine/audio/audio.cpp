// The voice table and the global audio state. No SDL here: output goes through audio_device,
// and everything the game can observe is decided by this table alone.
#include "engine/audio/audio.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "engine/audio/audio_device.hpp"
#include "engine/audio/limiter.hpp"
#include "engine/audio/voices.hpp"
#include "engine/core/log.hpp"

namespace engine::audio {

namespace {

enum class mode : std::uint8_t { closed, device, silent };

struct voice {
    std::uint64_t serial = 0;  // 0: the channel is free
    std::string clip;
    double length = 0;
    double position = 0;
    float volume = 1;
    bool loop = false;
    bool in_mixer = false;  // handed to the mixer (false while started during a pause)
    bool mixer_loops = false;  // as handed to the mixer
};

struct clip_info {
    double length = 0;
    std::optional<pcm_clip> pending;  // kept until a device opens
    bool supplied = true;  // false while an announced clip's sound is still to come
};

struct state {
    mode current = mode::closed;
    std::array<voice, channel_count> voices{};
    std::uint64_t next_serial = 1;
    std::map<std::string, clip_info, std::less<>> clips;
    std::set<std::string, std::less<>> foreground;
    float master = 1;
    bool paused_game = false;
    bool paused_suspended = false;

    bool any_paused() const { return paused_game || paused_suspended; }
};

state& st() {
    static state s;
    return s;
}

audio_device& device() { return audio_device::instance(); }

voice* find(voice_id v) {
    if (v.channel < 0 || v.channel >= channel_count || v.serial == 0) return nullptr;
    voice& slot = st().voices[std::size_t(v.channel)];
    return slot.serial == v.serial ? &slot : nullptr;
}

// Copies of one effect started on the same tick play in step: the k-th comes in at its share of
// a crowd, so that a whole floor breaking at once sounds big without stacking up n times.
float crowd_share(int channel, const voice& v) {
    if (v.loop) return 1;
    int copies = 1;
    const auto& voices = st().voices;
    for (int ch = 0; ch < channel_count; ++ch) {
        const voice& o = voices[std::size_t(ch)];
        if (ch != channel && o.serial != 0 && o.serial < v.serial && o.in_mixer && !o.loop && o.position == 0 &&
            o.clip == v.clip)
            ++copies;
    }
    return crowd_weight(copies);
}

void hand_to_mixer(int channel, voice& v) {
    device().play(channel, v.clip, v.loop, v.volume, crowd_share(channel, v));
    // The music's way back in starts a moment after the sound has ended.
    if (!v.loop && st().foreground.contains(v.clip)) device().duck_loops(v.length - v.position + 0.1);
    v.in_mixer = true;
    v.mixer_loops = v.loop;
}

void free_voice(int channel, voice& v, bool halt) {
    if (halt && v.in_mixer) device().halt(channel);
    v = voice{};
}

int free_channel() {
    auto& voices = st().voices;
    int fallback = -1;
    for (int ch = 0; ch < channel_count; ++ch) {
        if (voices[std::size_t(ch)].serial != 0) continue;
        // Prefer a channel whose last sound has also finished in the mixer.
        if (!device().busy(ch)) return ch;
        if (fallback < 0) fallback = ch;
    }
    if (fallback >= 0) return fallback;
    // Every channel held: give up the oldest effect still waiting out a pause (never heard yet,
    // and stale by now), so new sounds and the music find a channel.
    int oldest = -1;
    for (int ch = 0; ch < channel_count; ++ch) {
        const voice& v = voices[std::size_t(ch)];
        if (v.loop || v.in_mixer) continue;
        if (oldest < 0 || v.serial < voices[std::size_t(oldest)].serial) oldest = ch;
    }
    if (oldest >= 0) free_voice(oldest, voices[std::size_t(oldest)], true);
    return oldest;
}

void stop_clip_everywhere(std::string_view name) {
    auto& voices = st().voices;
    for (int ch = 0; ch < channel_count; ++ch)
        if (voices[std::size_t(ch)].serial != 0 && voices[std::size_t(ch)].clip == name)
            free_voice(ch, voices[std::size_t(ch)], true);
}

void apply_pause(bool was_paused) {
    const bool now = st().any_paused();
    if (now == was_paused) return;
    if (now) {
        device().pause_all();
        return;
    }
    device().resume_all();
    auto& voices = st().voices;
    for (int ch = 0; ch < channel_count; ++ch)
        if (voices[std::size_t(ch)].serial != 0 && !voices[std::size_t(ch)].in_mixer)
            hand_to_mixer(ch, voices[std::size_t(ch)]);
}

float clamp01(float v) { return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }

}  // namespace

// --- the device -------------------------------------------------------------------------------

bool open(const open_options& options) {
    if (st().current != mode::closed) close();
    if (!device().open(options)) {
        log::warning("audio: no sound device; running silent");
        open_silent();
        return false;
    }
    auto& s = st();
    s.current = mode::device;
    for (auto& [name, info] : s.clips)
        if (info.pending) {
            device().load(name, *info.pending);
            info.pending.reset();
        }
    // Music started before the device opened is heard from now on (from its start).
    for (int ch = 0; ch < channel_count; ++ch) {
        voice& v = s.voices[std::size_t(ch)];
        if (v.serial != 0 && v.loop && v.in_mixer) hand_to_mixer(ch, v);
    }
    device().set_master_volume(s.master);
    if (s.any_paused()) device().pause_all();
    return true;
}

void open_silent() {
    if (st().current == mode::device) close();
    st().current = mode::silent;
    for (auto& [name, info] : st().clips) info.pending.reset();
}

void close() {
    device().close();
    st() = state{};
}

bool silent() { return st().current != mode::device; }

std::string driver_name() { return silent() ? std::string{} : device().driver(); }

// --- clips ------------------------------------------------------------------------------------

void add_clip(std::string name, const pcm_clip& clip) {
    auto& s = st();
    stop_clip_everywhere(name);
    clip_info info;
    info.length = clip.duration();
    if (s.current == mode::device) device().load(name, clip);
    else if (s.current == mode::closed) info.pending = clip;
    s.clips.insert_or_assign(std::move(name), std::move(info));
}

void announce_clip(std::string name, double seconds) {
    stop_clip_everywhere(name);
    clip_info info;
    info.length = seconds > 0 ? seconds : 0;
    info.supplied = false;
    st().clips.insert_or_assign(std::move(name), std::move(info));
}

bool supply_clip(std::string_view name, const pcm_clip& clip) {
    auto& s = st();
    auto it = s.clips.find(name);
    if (it == s.clips.end()) return false;
    it->second.supplied = true;
    if (s.current == mode::closed) it->second.pending = clip;
    if (s.current != mode::device || !device().load(it->first, clip)) return true;
    // The music started before its sound came: it is heard from now on (or once a pause ends).
    for (int ch = 0; ch < channel_count; ++ch) {
        voice& v = s.voices[std::size_t(ch)];
        if (v.serial != 0 && v.clip == name && v.loop && v.in_mixer) hand_to_mixer(ch, v);
    }
    if (s.any_paused()) device().pause_all();
    return true;
}

bool clip_supplied(std::string_view name) {
    auto it = st().clips.find(name);
    return it != st().clips.end() && it->second.supplied;
}

bool has_clip(std::string_view name) { return st().clips.contains(name); }

double clip_length(std::string_view name) {
    auto it = st().clips.find(name);
    return it == st().clips.end() ? 0.0 : it->second.length;
}

void set_foreground(std::string_view clip, bool on) {
    auto& fg = st().foreground;
    if (on) fg.emplace(clip);
    else if (auto it = fg.find(clip); it != fg.end()) fg.erase(it);
}

bool foreground(std::string_view clip) { return st().foreground.contains(clip); }

// --- master volume and pause ------------------------------------------------------------------

void set_master_volume(float v) {
    st().master = clamp01(v);
    device().set_master_volume(st().master);
}

float master_volume() { return st().master; }

void set_paused(bool on, pause_reason why) {
    const bool was = st().any_paused();
    (why == pause_reason::game ? st().paused_game : st().paused_suspended) = on;
    apply_pause(was);
}

bool paused(pause_reason why) { return why == pause_reason::game ? st().paused_game : st().paused_suspended; }

bool paused_for_any_reason() { return st().any_paused(); }

int voices_playing() {
    return int(std::count_if(st().voices.begin(), st().voices.end(), [](const voice& v) { return v.serial != 0; }));
}

int mixer_channels_playing() { return device().busy_count(); }

void set_postmix_probe(bool on) { device().set_probe(on); }
probe_reading read_postmix_probe() { return device().read_probe(); }
void reset_postmix_probe() { device().reset_probe(); }

// --- voices -----------------------------------------------------------------------------------

voice_id start_voice(std::string_view clip, bool loop, float volume) {
    auto& s = st();
    auto it = s.clips.find(clip);
    if (it == s.clips.end()) {
        log::warn("audio: no clip named '", clip, "'");
        return {};
    }
    const int ch = free_channel();
    if (ch < 0) return {};
    voice& v = s.voices[std::size_t(ch)];
    if (device().busy(ch)) device().halt(ch);
    v = voice{};
    v.serial = s.next_serial++;
    v.clip = it->first;
    v.length = it->second.length;
    v.loop = loop;
    v.volume = clamp01(volume);
    if (!s.any_paused()) hand_to_mixer(ch, v);
    return {ch, v.serial};
}

void stop_voice(voice_id id) {
    if (voice* v = find(id)) free_voice(id.channel, *v, true);
}

bool voice_playing(voice_id id) { return find(id) != nullptr; }

void set_voice_volume(voice_id id, float volume) {
    voice* v = find(id);
    if (!v) return;
    v->volume = clamp01(volume);
    if (v->in_mixer) device().set_volume(id.channel, v->volume);
}

void set_voice_loop(voice_id id, bool loop) {
    if (voice* v = find(id)) v->loop = loop;
}

double voice_position(voice_id id) {
    const voice* v = find(id);
    return v ? v->position : 0.0;
}

void advance_voice(voice_id id, double seconds) {
    voice* v = find(id);
    if (!v || st().any_paused() || seconds <= 0) return;
    v->position += seconds;
    // Tick times summed in double land a hair short of round lengths: allow for it.
    constexpr double epsilon = 1e-9;
    if (v->position < v->length - epsilon) return;
    if (!v->loop) {
        // A mixer that loops must be told; a single pass ends there by itself.
        free_voice(id.channel, *v, v->mixer_loops);
        return;
    }
    v->position = v->length > epsilon ? std::fmod(v->position, v->length) : 0.0;
    if (v->position > v->length - epsilon) v->position = 0;
    if (v->in_mixer && !v->mixer_loops) hand_to_mixer(id.channel, *v);
}

}  // namespace engine::audio
