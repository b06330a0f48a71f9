#pragma once
// The little synthesizer behind every sound effect and music loop: oscillators, envelopes,
// filters, a soft-clipping finish and a looping 16th-note sequencer. Everything renders
// into float buffers at `rate`, then becomes 16-bit PCM at the very end.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/audio/pcm.hpp"

namespace content::sound::synth {

/// Hz: the mixer's own rate, so a clip reaches it as it is, with no conversion.
inline constexpr int rate = 44100;
/// Hz: the rate at which the hissing noises draw a new value, and twice the top of what a voice
/// plays unless its recipe opens it further. The game's sound was voiced for this band: it keeps
/// its colour whatever the rate it is made at.
inline constexpr double hiss_hz = 22050;
inline constexpr double pi = 3.14159265358979323846;

/// Frequency of a MIDI note number (69 = A4 = 440 Hz); fractional notes bend.
inline double note_hz(double midi) { return 440.0 * std::exp2((midi - 69.0) / 12.0); }
/// "C4", "F#5", "Bb3" as a MIDI number; -1 when the text is not a note.
int parse_note(std::string_view text);
/// Chord symbol ("C", "Em", "B7", "Am7", "Fmaj7", "Gsus4") as intervals above its root,
/// root first. Returns false when the symbol is not understood.
bool parse_chord(std::string_view symbol, int& root_pitch_class, std::vector<int>& intervals);

/// Fast sine of a phase in cycles (any real number); about 0.1% off a true sine.
inline float sine(double cycles) {
    // A parabola through each half-cycle, then one refining step.
    const double y = 2.0 * (cycles - std::floor(cycles)) - 1.0;  // [-1, 1)
    const float p = float(4.0 * y * (1.0 - std::abs(y)));
    return -(0.225f * (p * std::abs(p) - p) + p);
}

/// Deterministic white noise (xorshift32).
class noise {
public:
    explicit noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    /// Next value in [-1, 1).
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return float(std::int32_t(state_)) * (1.0f / 2147483648.0f);
    }

private:
    std::uint32_t state_;
};

enum class wave { sine, triangle, saw, pulse, noise };

/// A phase-accumulating oscillator. Saw and pulse are band-limited (polyBLEP) so high notes
/// stay clean; noise is sample-and-hold at the oscillator frequency, so low "pitches" crunch
/// and ones near the sample rate hiss.
class oscillator {
public:
    /// `phase` is in cycles from the wave's zero crossing, so a note starts without a jump.
    explicit oscillator(wave shape, std::uint32_t seed = 1, double phase = 0.0)
        : shape_(shape),
          phase_(phase +
                 (shape == wave::saw            ? 0.5
                      : shape == wave::triangle ? 0.25
                                                : 0.0)),
          rng_(seed) {
        phase_ -= std::floor(phase_);
        held_ = rng_.next();
    }
    float next(double hz, float duty = 0.5f) { return step(hz * (1.0 / rate), duty); }
    /// Advances by `dt` cycles (the frequency over the sample rate).
    [[gnu::always_inline]] float step(double dt, float duty = 0.5f) {
        dt = dt < 0.0 ? 0.0 : dt;
        const double t = phase_;
        float out = 0.0f;
        switch (shape_) {
            case wave::sine: out = sine(t); break;
            case wave::triangle: out = float(4.0 * std::abs(t - 0.5) - 1.0); break;
            case wave::saw: out = float(2.0 * t - 1.0 - blep(t, dt)); break;
            case wave::pulse: {
                double t2 = t + 1.0 - duty;
                if (t2 >= 1.0) t2 -= 1.0;
                // Less the average (2 duty - 1), so narrow pulses carry no offset.
                out = float((t < duty ? 1.0 : -1.0) - (2.0 * duty - 1.0) + blep(t, dt) - blep(t2, dt));
                break;
            }
            case wave::noise:
                if (dt >= 1.0) held_ = rng_.next();
                out = held_;
                break;
        }
        phase_ += dt;
        if (phase_ >= 1.0) {
            phase_ -= phase_ >= 2.0 ? std::floor(phase_) : 1.0;
            if (shape_ == wave::noise) held_ = rng_.next();
        }
        return out;
    }

private:
    // Smooths the jump of a saw or pulse edge over the samples either side of it (polyBLEP).
    static double blep(double t, double dt) {
        if (dt > 0.5) dt = 0.5;
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1.0;
        }
        if (t > 1.0 - dt) {
            t = (t - 1.0) / dt;
            return t * t + t + t + 1.0;
        }
        return 0.0;
    }
    wave shape_;
    double phase_;
    noise rng_;
    float held_ = 0.0f;
};

/// Attack/decay/sustain/release, one sample at a time. The attack is linear; decay and
/// release are exponential, the way struck and plucked things die away.
struct adsr {
    double attack = 0.002;  // seconds to full level
    double decay = 0.1;  // time constant (seconds) of the fall towards sustain
    double sustain = 1.0;  // level held while the gate is open
    double release = 0.02;  // time constant (seconds) of the fall after the gate closes
};

class envelope {
public:
    envelope(const adsr& shape, double gate_seconds);
    float next() {
        if (!released_ && t_ >= gate_) {
            released_ = true;
            attacking_ = false;  // a gate shorter than the attack releases from where it got to
        }
        if (attacking_) {
            level_ += attack_step_;
            if (level_ >= 1.0f) {
                level_ = 1.0f;
                attacking_ = false;
            }
        } else if (released_) {
            level_ *= release_mul_;
        } else {
            level_ = level_ * decay_mul_ + decay_floor_;  // falls towards the sustain level
        }
        ++t_;
        return level_;
    }
    /// True once the sound has faded below hearing (about -54 dB) for good: in the release,
    /// or in a decay towards a silent sustain.
    bool finished() const { return !attacking_ && level_ < 2e-3f && (released_ || sustain_ < 2e-3f); }

private:
    float attack_step_, decay_mul_, release_mul_, sustain_, decay_floor_;
    long gate_, t_ = 0;
    float level_ = 0.0f;
    bool attacking_ = true, released_ = false;
};

/// Two-pole state-variable filter (topology-preserving form): low, band or high pass.
class svf {
public:
    enum class mode { low, band, high };
    /// `resonance` in [0, 1): 0 is gentle, towards 1 it rings.
    void set(double hz, double resonance);
    float process(float x, mode m);

private:
    float g_ = 0.5f, k_ = 2.0f, a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f;
    float ic1_ = 0.0f, ic2_ = 0.0f;
};

/// One-pole low-pass: cheap warmth for the music voices.
class one_pole {
public:
    void set(double hz) {
        a_ = float(1.0 - std::exp(-2.0 * pi * hz / rate));
        b_ = 1.0f - a_;
    }
    // Written so only one multiply and one add lie on the path from one sample to the next.
    float process(float x) { return y_ = b_ * y_ + a_ * x; }

private:
    float a_ = 1.0f, b_ = 0.0f, y_ = 0.0f;
};

/// Keeps a finished sound within the band the game was voiced for: a steep low-pass (two
/// Butterworth stages) just under half of `hiss_hz`. The edges and hiss made at the full rate
/// would otherwise reach up an octave further and sound harsher. A `loop` is filtered as if its
/// end came before its start.
void keep_to_band(std::vector<float>& samples, bool loop);

/// Smooth saturation: linear near zero, bending gently towards ±1.
inline float soft_clip(float x) {
    if (x > 3.0f) return 1.0f;
    if (x < -3.0f) return -1.0f;
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

/// Scale so the loudest sample sits at `peak_db` dBFS and convert to 16-bit samples.
std::vector<std::int16_t> to_pcm16(const std::vector<float>& mix, double peak_db);

// ---------------------------------------------------------------------------------------
// Sound effects: a handful of tones laid over one another.

/// One voice of a sound effect: an oscillator with an exponential pitch glide, an envelope
/// and an optional swept filter, starting `start` seconds into the effect.
struct tone {
    wave shape = wave::pulse;
    double start = 0.0;  // seconds
    double gate = 0.1;  // seconds the envelope holds before its release
    double from_hz = 440.0;  // pitch at the start ...
    double to_hz = 0.0;  // ... gliding to this (0: no glide)
    double glide = 0.0;  // seconds the glide takes (0: the gate)
    double duty = 0.5;  // pulse width at the start ...
    double duty_to = -1.0;  // ... sweeping to this over the gate (<0: fixed)
    adsr env{};
    double gain = 1.0;
    double vibrato_hz = 0.0;  // pitch wobble rate ...
    double vibrato = 0.0;  // ... and depth in semitones
    svf::mode filter = svf::mode::low;
    double cutoff = 0.0;  // filter frequency at the start (0: no filter) ...
    double cutoff_to = 0.0;  // ... sweeping exponentially to this over the gate (0: fixed)
    double resonance = 0.0;
    std::uint32_t seed = 1;  // for noise
};

/// Adds the tone into `mix` (growing it as needed) until its envelope has died away.
void render(std::vector<float>& mix, const tone& t);

/// Finishes an effect: drives it into the soft clipper (`drive` > 1 squashes it louder),
/// trims the silent tail, fades the first and last milliseconds so it neither starts nor
/// ends with a click, and normalises its peak to `peak_db`.
engine::pcm_clip finish_effect(std::vector<float> mix, float drive = 1.0f, double peak_db = -3.0);

// ---------------------------------------------------------------------------------------
// Music: a loop on a 16th-note grid.

/// How a melodic voice sounds.
struct instrument {
    wave shape = wave::pulse;
    double duty = 0.5;
    double detune_cents = 0.0;  // a second oscillator this far sharp (0: none) for width
    adsr env{};
    double vibrato = 0.0;  // semitones, eased in after `vibrato_delay` seconds
    double vibrato_hz = 5.5;
    double vibrato_delay = 0.12;
    double cutoff = 0.0;  // one-pole low-pass in Hz (0: none)
    double gain = 1.0;
};

/// One note of an instrument, rendered from its first sample until it has died away.
std::vector<float> render_note(const instrument& voice, double midi, std::size_t gate, float velocity,
                               std::size_t longest);

/// A mono loop buffer. Everything written into it wraps around the end, so a note tail
/// running past the loop point sounds at its start and the seam is seamless.
class track {
public:
    explicit track(std::size_t frames) : data(frames, 0.0f) {}
    /// Mixes `sound` (a note, a drum hit) in from frame `start`.
    void add(const std::vector<float>& sound, std::size_t start, float gain = 1.0f);
    /// Adds delayed copies of `source`: taps[i] is the level of the echo (i+1)*delay later.
    void echo(const track& source, std::size_t delay, const std::vector<float>& taps);
    std::vector<float> data;
};

/// A stereo loop: a pair of tracks with equal-power panning (pan -1 left .. 1 right).
class stereo_loop {
public:
    explicit stereo_loop(std::size_t frames) : left(frames), right(frames) {}
    void add(const std::vector<float>& sound, std::size_t start, float gain, float pan);
    /// Keeps the mix to the band (in place, the seam wrapped round), soft-clips it (memoryless, so
    /// the seam stays continuous) and normalises its peak.
    engine::pcm_clip master(float drive, double peak_db);
    track left, right;
};

/// Notes waiting to be mixed into a loop. A loop repeats itself, so its notes are grouped:
/// each distinct one (instrument, pitch, gate, velocity) is rendered once, then mixed in
/// everywhere it is played.
class note_batch {
public:
    void play(const instrument& voice, double midi, std::size_t start, std::size_t gate, float velocity, float gain,
              float pan);
    /// Renders everything queued into `mix` and empties the batch.
    void render_into(stereo_loop& mix);

private:
    struct entry {
        std::array<double, 15> key;
        instrument voice;
        double midi;
        std::size_t gate, start;
        float velocity, gain, pan;
    };
    std::vector<entry> queued_;
};

/// The grid a loop is written on: 16 steps to a bar of four beats, each step a whole number
/// of frames so nothing drifts against the loop length.
class grid {
public:
    /// The nearest grid to `bpm`; bpm() tells the tempo it really keeps.
    grid(double bpm, int bars);
    std::size_t step_frames() const { return step_; }
    std::size_t frames() const { return step_ * 16 * std::size_t(bars_); }
    std::size_t at(int bar, int step) const { return step_ * (std::size_t(bar) * 16 + std::size_t(step)); }
    /// The tempo the grid actually plays at.
    double bpm() const { return 60.0 * rate / (4.0 * double(step_)); }
    int bars() const { return bars_; }

private:
    std::size_t step_;
    int bars_;
};

/// Walks a pattern of whitespace-separated cells: a note ("E5", or anything `lookup`
/// understands), "-" to hold the previous one, "." for a rest. Calls
/// `play(pitch, first_cell, length_in_cells)` for each note.
void each_note(std::string_view pattern, const std::function<int(std::string_view)>& lookup,
               const std::function<void(int, int, int)>& play);

/// A one-shot (a drum hit), rendered once and reused for every hit in a loop.
std::vector<float> one_shot(const std::vector<tone>& tones);

}  // namespace content::sound::synth
