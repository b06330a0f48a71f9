#include "engine/audio/audio_device.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "engine/audio/limiter.hpp"
#include "engine/core/log.hpp"

namespace engine {

namespace {
constexpr int mix_rate = 44100;
constexpr int mix_channels = 2;
// 512 frames is about 12 ms: short enough for tight effects, long enough not to underrun.
constexpr int mix_chunk_frames = 512;

std::atomic<int> probe_peak{0};
std::atomic<std::uint64_t> probe_frames{0};

void probe_postmix(void*, Uint8* stream, int len) {
    // The mixer was opened as signed 16-bit stereo with no format changes allowed.
    const auto* s = reinterpret_cast<const Sint16*>(stream);
    const int count = len / int(sizeof(Sint16));
    int peak = 0;
    for (int i = 0; i < count; ++i) peak = std::max(peak, std::abs(int(s[i])));
    int seen = probe_peak.load(std::memory_order_relaxed);
    while (peak > seen && !probe_peak.compare_exchange_weak(seen, peak)) {}
    probe_frames.fetch_add(std::uint64_t(count / mix_channels));
}

// Headroom: each channel goes into the sum at an eighth of its level, so that the busiest
// moment (every block breaking at once, a bomb, coins, the music) adds up without saturating the
// mixer's 16-bit sum; the limiter below gives the level back and shapes that moment under full
// scale. Copies of one clip started together add up as a crowd does (the voice table gives
// each its share), not as a stack, which keeps the sum inside that room.
constexpr int headroom_shift = audio::mix_headroom_shift;  // an eighth
constexpr int makeup_gain = 1 << headroom_shift;

int to_mix_volume(float v) {
    return int(std::lround(std::clamp(v, 0.f, 1.f) * float(MIX_MAX_VOLUME >> headroom_shift)));
}

// The limiter on the summed mix, on SDL's audio thread: the level restored, then a look-ahead
// gain that eases down before a loud moment and back up after it. Below its ceiling the mix
// passes unchanged, a few milliseconds late.
audio::limiter mix_limiter;

// Frames left of the sound that the music makes way for; counted down after each mix.
std::atomic<int> duck_frames{0};

void limit(int, void* stream, int len, void*) {
    auto* s = static_cast<Sint16*>(stream);
    const int frames = len / int(sizeof(Sint16)) / mix_channels;
    for (int f = 0; f < frames; ++f)
        mix_limiter.process(s[2 * f] * makeup_gain, s[2 * f + 1] * makeup_gain, s[2 * f], s[2 * f + 1]);
    int left = duck_frames.load(std::memory_order_relaxed);
    while (left > 0 && !duck_frames.compare_exchange_weak(left, std::max(0, left - frames))) {}
}

// A looping channel (the music) eases down to about -9 dB while a foreground sound plays (a hurt,
// a death, a new best), over 30 ms, and back over 250 ms once it has ended.
constexpr float duck_level = 0.35f;
std::array<float, audio::channel_count> duck_gain{};

void duck(int channel, void* stream, int len, void*) {
    auto* s = static_cast<Sint16*>(stream);
    const int frames = len / int(sizeof(Sint16)) / mix_channels;
    const bool ducked = duck_frames.load(std::memory_order_relaxed) > 0;
    const float target = ducked ? duck_level : 1.f;
    const float rate =
        ducked ? 1.f - std::exp(-1.f / (0.03f * float(mix_rate))) : 1.f - std::exp(-1.f / (0.25f * float(mix_rate)));
    float& g = duck_gain[std::size_t(channel)];
    if (g == 1.f && !ducked) return;
    for (int f = 0; f < frames; ++f) {
        g += (target - g) * rate;
        if (!ducked && g > 0.9995f) g = 1.f;
        s[2 * f] = Sint16(std::lround(float(s[2 * f]) * g));
        s[2 * f + 1] = Sint16(std::lround(float(s[2 * f + 1]) * g));
    }
}

bool valid_channel(int ch) { return ch >= 0 && ch < audio::channel_count; }
}  // namespace

struct audio_device::cache {
    struct entry {
        Mix_Chunk* chunk = nullptr;
        std::vector<Sint16> frames;  // the mixer's own format, for a chunk that does not copy
    };
    std::map<std::string, entry, std::less<>> chunks;
};

namespace {
/// A clip already at the mixer's rate goes in as it is: stereo 16-bit frames, mono doubled.
std::vector<Sint16> as_mixer_frames(const pcm_clip& clip) {
    if (clip.channels == mix_channels) return {clip.samples.begin(), clip.samples.end()};
    std::vector<Sint16> out;
    out.reserve(clip.samples.size() * 2);
    for (std::int16_t s : clip.samples) {
        out.push_back(s);
        out.push_back(s);
    }
    return out;
}
}  // namespace

audio_device& audio_device::instance() {
    static audio_device d;
    return d;
}

audio_device::audio_device() : cache_(std::make_unique<cache>()) {}

// SDL may already be gone at exit: whatever `close` did not free is left to the process end.
audio_device::~audio_device() = default;

bool audio_device::open(const audio::open_options& options) {
    if (open_) close();
    auto try_open = [&](const std::string& driver) {
        if (!driver.empty()) {
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
            hint_set_ = true;
        }
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log::print("audio: cannot start SDL audio (", SDL_GetError(), ")");
            return false;
        }
        if (Mix_OpenAudioDevice(mix_rate, AUDIO_S16SYS, mix_channels, mix_chunk_frames, nullptr, 0) != 0) {
            log::print("audio: cannot open the mixer (", Mix_GetError(), ")");
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        return true;
    };
    bool ok = try_open(options.driver);
    if (!ok && !options.fallback_driver.empty()) {
        log::print("audio: retrying with the ", options.fallback_driver, " driver");
        ok = try_open(options.fallback_driver);
    }
    if (!ok) {
        if (hint_set_) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        hint_set_ = false;
        return false;
    }
    Mix_AllocateChannels(audio::channel_count);
    mix_limiter.reset();
    duck_frames.store(0);
    duck_gain.fill(1.f);
    Mix_RegisterEffect(MIX_CHANNEL_POST, limit, nullptr, nullptr);
    const char* name = SDL_GetCurrentAudioDriver();
    driver_ = name ? name : "";
    open_ = true;
    if (probe_on_) Mix_SetPostMix(probe_postmix, nullptr);
    log::print("audio: mixing with the ", driver_, " driver");
    return true;
}

void audio_device::close() {
    if (open_) {
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
        for (auto& [name, e] : cache_->chunks) Mix_FreeChunk(e.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    cache_->chunks.clear();
    if (hint_set_) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    hint_set_ = false;
    open_ = false;
    probe_on_ = false;
    driver_.clear();
}

bool audio_device::load(const std::string& name, const pcm_clip& clip) {
    if (!open_) return false;
    unload(name);
    cache::entry e;
    if (clip.sample_rate == mix_rate && (clip.channels == 1 || clip.channels == mix_channels)) {
        // Nothing to convert: the mixer plays the frames kept here.
        e.frames = as_mixer_frames(clip);
        e.chunk =
            Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(e.frames.data()), Uint32(e.frames.size() * sizeof(Sint16)));
    } else {
        const auto wav = to_wav(clip);
        e.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
    }
    if (!e.chunk) {
        log::warn("audio: clip '", name, "' refused (", Mix_GetError(), ")");
        return false;
    }
    cache_->chunks.emplace(name, std::move(e));
    return true;
}

void audio_device::unload(std::string_view name) {
    auto it = cache_->chunks.find(name);
    if (it == cache_->chunks.end()) return;
    if (open_) Mix_FreeChunk(it->second.chunk);  // halts the channels playing it
    cache_->chunks.erase(it);
}

void audio_device::play(int channel, std::string_view clip, bool loop, float volume, float crowd) {
    if (!open_ || !valid_channel(channel)) return;
    auto it = cache_->chunks.find(clip);
    if (it == cache_->chunks.end()) return;
    // A loop (the music) makes way for the foreground sounds; nothing else on the channel does.
    Mix_UnregisterAllEffects(channel);  // under the mixer's lock: nothing reads its gain after this
    if (loop) duck_gain[std::size_t(channel)] = duck_frames.load() > 0 ? duck_level : 1.f;
    crowd_[std::size_t(channel)] = std::clamp(crowd, 0.f, 1.f);
    Mix_Volume(channel, to_mix_volume(volume * crowd_[std::size_t(channel)]));
    if (Mix_PlayChannel(channel, it->second.chunk, loop ? -1 : 0) < 0) {
        log::warn("audio: cannot play '", clip, "' (", Mix_GetError(), ")");
        return;
    }
    if (loop) Mix_RegisterEffect(channel, duck, nullptr, nullptr);
}

void audio_device::duck_loops(double seconds) {
    if (!open_ || seconds <= 0) return;
    const int frames = int(std::lround(seconds * mix_rate));
    int left = duck_frames.load();
    while (left < frames && !duck_frames.compare_exchange_weak(left, frames)) {}
}

void audio_device::halt(int channel) {
    if (open_ && valid_channel(channel)) Mix_HaltChannel(channel);
}

bool audio_device::busy(int channel) const { return open_ && valid_channel(channel) && Mix_Playing(channel) != 0; }

int audio_device::busy_count() const { return open_ ? Mix_Playing(-1) : 0; }

void audio_device::set_volume(int channel, float volume) {
    if (open_ && valid_channel(channel)) Mix_Volume(channel, to_mix_volume(volume * crowd_[std::size_t(channel)]));
}

void audio_device::set_master_volume(float volume) {
    if (open_) Mix_MasterVolume(int(std::lround(std::clamp(volume, 0.f, 1.f) * float(MIX_MAX_VOLUME))));
}

void audio_device::pause_all() {
    if (!open_) return;
    // SDL_mixer marks a held channel with the tick count of the pause, and a count of 0 reads
    // as "not held": a pause in SDL's first millisecond would be lost.
    while (SDL_GetTicks64() == 0) SDL_Delay(1);
    Mix_Pause(-1);
}

void audio_device::resume_all() {
    if (open_) Mix_Resume(-1);
}

void audio_device::set_probe(bool on) {
    probe_on_ = on;
    reset_probe();
    if (open_) Mix_SetPostMix(on ? probe_postmix : nullptr, nullptr);
}

audio::probe_reading audio_device::read_probe() const { return {probe_peak.load(), probe_frames.load()}; }

void audio_device::reset_probe() {
    probe_peak.store(0);
    probe_frames.store(0);
}

}  // namespace engine
