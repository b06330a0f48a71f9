/*
 * Turns note names, chord symbols and voice settings into float samples, and those into 16-bit
 * clips. An effect is built from tones summed in a growing mono buffer, which is then
 * band-limited, saturated, trimmed, faded and scaled. A loop takes another path: cell patterns
 * give pitches and lengths, a batch renders equal notes once and sums them into two wrap-around
 * tracks, and mastering interleaves the pair into a clip. Oscillators, filters and envelopes carry
 * state from one sample to the next, so samples must pass through them in order. Mastering filters
 * the tracks in place, so queued notes have to be rendered into them first.
 */
#include "content/audio/synth.hpp"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

namespace content::sound::synth {

namespace {

int pitch_class(char letter) {
    switch (letter) {
        case 'C': return 0;
        case 'D': return 2;
        case 'E': return 4;
        case 'F': return 5;
        case 'G': return 7;
        case 'A': return 9;
        case 'B': return 11;
        default: return -1;
    }
}

// Reads "C", "F#", "Bb" from the front of `text` and eats it. Returns semitones above C,
// which is -1 for Cb and 12 for B#; below -1 when there is no note name.
int read_root(std::string_view& text) {
    // -2 marks a failure because -1 is a real answer (Cb); callers therefore test for below -1. On
    // failure `text` is left uneaten.
    if (text.empty()) return -2;
    int pc = pitch_class(text[0]);
    if (pc < 0) return -2;
    text.remove_prefix(1);
    if (!text.empty() && (text[0] == '#' || text[0] == 'b')) {
        pc += text[0] == '#' ? 1 : -1;
        text.remove_prefix(1);
    }
    return pc;
}

}  // namespace

// Octaves are plain digits, so a missing or negative octave gives -1. C4 is 12 * (4 + 1) + 0 = 60,
// and Cb4 is 60 - 1 = 59.
int parse_note(std::string_view text) {
    const int pc = read_root(text);  // Cb4 is B3: the octave follows the letter
    if (pc < -1 || text.empty()) return -1;
    int octave = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        octave = octave * 10 + (c - '0');
    }
    return 12 * (octave + 1) + pc;
}

bool parse_chord(std::string_view symbol, int& root_pitch_class, std::vector<int>& intervals) {
    const int pc = read_root(symbol);
    if (pc < -1) return false;
    // Folds the two spellings that leave the octave: Cb is -1 and becomes 11, B# is 12 and becomes
    // 0. The root is written even when the suffix turns out to be unknown; `intervals` is then
    // untouched.
    root_pitch_class = (pc + 12) % 12;
    if (symbol.empty()) intervals = {0, 4, 7};
    else if (symbol == "m") intervals = {0, 3, 7};
    else if (symbol == "7") intervals = {0, 4, 7, 10};
    else if (symbol == "m7") intervals = {0, 3, 7, 10};
    else if (symbol == "maj7") intervals = {0, 4, 7, 11};
    else if (symbol == "sus4") intervals = {0, 5, 7};
    else if (symbol == "sus2") intervals = {0, 2, 7};
    else if (symbol == "dim") intervals = {0, 3, 6};
    else return false;
    return true;
}

// Turns seconds into per-sample steps. An attack of 0.002 s is 88.2 samples, so the level climbs
// about 0.0113 a sample; with no attack the first sample is already at full level. The 1e-4
// minimum keeps a zero decay or release from dividing by zero. `decay_floor_` is chosen so that
// level * decay_mul_ + decay_floor_ settles exactly on the sustain level; it reads `sustain_` and
// `decay_mul_`, which must stay declared before it.
envelope::envelope(const adsr& shape, double gate_seconds)
    : attack_step_(shape.attack > 0.0 ? float(1.0 / (shape.attack * rate)) : 1.0f),
      decay_mul_(float(std::exp(-1.0 / (std::max(shape.decay, 1e-4) * rate)))),
      release_mul_(float(std::exp(-1.0 / (std::max(shape.release, 1e-4) * rate)))),
      sustain_(float(shape.sustain)),
      decay_floor_(sustain_ * (1.0f - decay_mul_)),
      gate_(std::lround(gate_seconds * rate)) {}

// Changes the coefficients only and leaves the two integrator states alone, so a cutoff can be
// swept in mid-sound without restarting the filter.
void svf::set(double hz, double resonance) {
    // The tangent below runs off to infinity at half the sample rate, so the cutoff stops at 0.45
    // of it, 19845 Hz.
    hz = std::clamp(hz, 10.0, 0.45 * rate);
    g_ = float(std::tan(pi * hz / rate));
    // Damping falls as resonance rises: 0 gives 2, and the cap of 0.98 leaves 0.04, so some
    // damping remains.
    k_ = float(2.0 - 2.0 * std::clamp(resonance, 0.0, 0.98));
    a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
}

// One step computes the band (v1) and low (v2) outputs together; the high output is what remains
// of the input after both. The state moves on in the same way whichever mode is asked for.
float svf::process(float x, mode m) {
    const float v3 = x - ic2_;
    const float v1 = a1_ * ic1_ + a2_ * v3;
    const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    switch (m) {
        case mode::low: return v2;
        case mode::band: return v1;
        case mode::high: return x - k_ * v1 - v2;
    }
    return v2;
}

std::vector<std::int16_t> to_pcm16(const std::vector<float>& mix, double peak_db) {
    float peak = 0.0f;
    for (float x : mix) peak = std::max(peak, std::abs(x));
    const double target = std::pow(10.0, peak_db / 20.0) * 32767.0;
    // A silent mix has no peak to divide by, so it is scaled by 0 and stays silent.
    const double scale = peak > 0.0f ? target / peak : 0.0;
    const auto s = float(scale);
    std::vector<std::int16_t> out(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const float v = std::clamp(mix[i] * s, -32767.0f, 32767.0f);
        // The cast drops the fraction, so half a step away from zero is added first: -2.7 becomes
        // -3.2 and then -3.
        out[i] = std::int16_t(v + (v < 0.0f ? -0.5f : 0.5f));
    }
    return out;
}

void render(std::vector<float>& mix, const tone& t) {
    const auto start = std::size_t(std::lround(t.start * rate));
    // At least one frame, as the gate divides both the sweep exponent and the position along the
    // gate.
    const double gate_frames = std::max(1.0, t.gate * rate);
    const double glide_frames = std::max(1.0, (t.glide > 0.0 ? t.glide : t.gate) * rate);
    // A constant factor per sample makes the glide even in pitch: 440 to 880 Hz over 0.1 s is
    // 2^(1/4410) for each of 4410 samples. A glide longer than the gate carries on into the
    // release.
    const double pitch_step = t.to_hz > 0.0 ? std::pow(t.to_hz / t.from_hz, 1.0 / glide_frames) : 1.0;
    const bool filtered = t.cutoff > 0.0;
    const double cutoff_step =
        filtered && t.cutoff_to > 0.0 ? std::pow(t.cutoff_to / t.cutoff, 1.0 / gate_frames) : 1.0;
    const double duty_to = t.duty_to < 0.0 ? t.duty : t.duty_to;

    envelope env(t.env, t.gate);
    oscillator osc(t.shape, t.seed);
    svf filter;
    double hz = t.from_hz, cutoff = t.cutoff, bend = 1.0;
    // A tone is cut off at four seconds even if its envelope still sounds.
    const std::size_t longest = std::size_t(4 * rate);
    for (std::size_t i = 0; i < longest; ++i) {
        const float level = env.next();
        if (env.finished()) break;
        // Vibrato and filter sweeps move slowly: they are worked out every 16 samples.
        if (i % 16 == 0) {
            // The wobble is kept apart from `hz`, so it never builds up in the glide.
            if (t.vibrato > 0.0) bend = std::exp2(t.vibrato / 12.0 * sine(t.vibrato_hz * double(i) / rate));
            // Also runs at i = 0, before the first sample is filtered: a new filter has zero
            // coefficients and needs them set.
            if (filtered) filter.set(cutoff, t.resonance);
        }
        const double along = std::min(1.0, double(i) / gate_frames);
        float s = osc.next(hz * bend, float(t.duty + (duty_to - t.duty) * along));
        if (filtered) s = filter.process(s, t.filter);
        // Grows in blocks rather than at each sample, which can leave zeros after the tone;
        // `one_shot` and `finish_effect` trim them.
        if (start + i >= mix.size()) mix.resize(start + i + 2048, 0.0f);
        mix[start + i] += s * level * float(t.gain);
        if (double(i) < glide_frames) hz *= pitch_step;
        if (double(i) < gate_frames) cutoff *= cutoff_step;
    }
}

void keep_to_band(std::vector<float>& samples, bool loop) {
    svf first, second;
    first.set(0.45 * hiss_hz, 0.3);  // 0.3: a resonance of 1/sqrt(2), flat up to the edge
    second.set(0.45 * hiss_hz, 0.3);
    const auto pass = [&](float x) { return second.process(first.process(x, svf::mode::low), svf::mode::low); };
    // A loop's start follows its end: the filters first hear the end, so the seam stays smooth.
    if (loop)
        for (std::size_t i = samples.size() - std::min<std::size_t>(samples.size(), 1024); i < samples.size(); ++i)
            (void)pass(samples[i]);
    // Works in place, so the warm-up above has to come first, while the loop's end is still
    // unfiltered.
    for (float& x : samples) x = pass(x);
}

engine::pcm_clip finish_effect(std::vector<float> mix, float drive, double peak_db) {
    keep_to_band(mix, false);
    float peak = 0.0f;
    for (float x : mix) peak = std::max(peak, std::abs(x));
    // Covers an empty mix too, and keeps the division by `peak` below from meeting zero.
    if (peak == 0.0f) throw std::logic_error("silent effect");
    // Saturating a lopsided wave leaves an offset: a gentle high-pass (about 10 Hz) takes it out.
    const float pole = float(std::exp(-2.0 * pi * 10.0 / rate));
    float last_in = 0.0f, last_out = 0.0f;
    for (float& x : mix) {
        // Dividing by the peak makes `drive` mean the same for loud and quiet mixes: the loudest
        // sample enters the clipper at exactly `drive`. At 1 it comes out at 28/36, about 0.78; at
        // 3 it reaches 1.
        const float in = soft_clip(x / peak * drive);
        // Passes on changes and lets a constant level leak away, as `pole` is just under 1 (about
        // 0.9986).
        last_out = in - last_in + pole * last_out;
        last_in = in;
        x = last_out;
    }

    // Trim what is below hearing at the end, keeping a few milliseconds of the fall.
    peak = 0.0f;
    // Measured again because the clipper and the high-pass have changed the levels that the trim
    // threshold, 0.3% of the peak, depends on.
    for (float x : mix) peak = std::max(peak, std::abs(x));
    std::size_t end = mix.size();
    while (end > 0 && std::abs(mix[end - 1]) < peak * 0.003f) --end;
    mix.resize(std::min(mix.size(), end + std::size_t(rate / 200)));

    // 44 samples in and 352 out, each held to a quarter of the clip so that the two fades cannot
    // overlap in a very short one.
    const std::size_t fade_in = std::min(mix.size() / 4, std::size_t(rate / 1000));
    const std::size_t fade_out = std::min(mix.size() / 4, std::size_t(rate * 8 / 1000));
    for (std::size_t i = 0; i < fade_in; ++i) mix[i] *= float(0.5 - 0.5 * std::cos(pi * double(i) / double(fade_in)));
    for (std::size_t i = 0; i < fade_out; ++i)
        mix[mix.size() - 1 - i] *= float(0.5 - 0.5 * std::cos(pi * double(i) / double(fade_out)));

    engine::pcm_clip clip;
    clip.sample_rate = rate;
    clip.channels = 1;
    // Scaling comes last: the fades may have lowered the peak, and this measures what is left.
    clip.samples = to_pcm16(mix, peak_db);
    return clip;
}

// `gate` and `longest` are in frames. The result is mono, carries velocity and the voice's gain
// but no pan, and is at most `longest` frames long.
std::vector<float> render_note(const instrument& voice, double midi, std::size_t gate, float velocity,
                               std::size_t longest) {
    // Long enough for the gate and a release down to silence; trimmed to where it ends.
    const auto tail = std::size_t(8.0 * std::max(voice.env.release, 0.001) * rate);
    // Eight time constants are enough: from full level the release drops below the envelope's
    // 0.002 cut-off after about 6.2.
    std::vector<float> out(std::min(longest, gate + tail), 0.0f);
    envelope env(voice.env, double(gate) / rate);
    // The detuned partner starts a little behind: far enough apart to widen the sound, near
    // enough that the fundamental never cancels at the start of a note.
    oscillator a(voice.shape, 7), b(voice.shape, 11, 0.9);
    const bool doubled = voice.detune_cents != 0.0;
    const double dt = note_hz(midi) / rate;
    // There are 1200 cents to an octave, so 7 cents sharp is a factor of about 1.004.
    const double dt2 = dt * std::exp2(voice.detune_cents / 1200.0);
    // Two oscillators at 0.6 can add up to 1.2 rather than 2, which keeps a doubled voice near the
    // loudness of a single one.
    const float amp = float(voice.gain) * velocity * (doubled ? 0.6f : 1.0f);
    const float duty = float(voice.duty);
    one_pole lp;
    // A voice without a cutoff still goes through the low-pass, at the edge `keep_to_band` uses.
    lp.set(voice.cutoff > 0.0 ? voice.cutoff : 0.45 * hiss_hz);
    // Vibrato moves slowly: its bend is worked out every 16 samples.
    const double depth = voice.vibrato * std::log(2.0) / 12.0;
    const double delay = voice.vibrato_delay * rate, ease = 0.15 * rate;
    const double vib_step = 16.0 * voice.vibrato_hz / rate;
    double vib_phase = 0.0, bend = 1.0;
    std::size_t i = 0;
    for (; i < out.size(); ++i) {
        const float level = env.next();
        if (env.finished()) break;
        if (depth > 0.0 && i % 16 == 0 && double(i) > delay) {
            // Depth grows from nothing to full over 0.15 s once the delay has passed, and the
            // phase starts at 0 there, so the pitch does not jump when vibrato sets in.
            const double in = std::min(1.0, (double(i) - delay) / ease);
            bend = 1.0 + depth * in * sine(vib_phase);
            vib_phase += vib_step;
        }
        float s = a.step(dt * bend, duty);
        if (doubled) s += b.step(dt2 * bend, duty);
        out[i] = lp.process(s) * level * amp;
    }
    // `i` counts the samples written, whether the envelope finished or the buffer filled up.
    out.resize(i);
    return out;
}

void track::add(const std::vector<float>& sound, std::size_t start, float gain) {
    const std::size_t n = data.size();
    if (n == 0) return;
    start %= n;
    // In two straight runs: up to the loop point, then on from the start.
    const std::size_t len = std::min(sound.size(), n);
    // With 1000 frames, a 300-frame sound at 900 puts 100 samples at the end and 200 at the start.
    // Anything beyond one loop length is dropped, so one wrap is enough.
    const std::size_t first = std::min(len, n - start);
    float* out = data.data();
    const float* in = sound.data();
    for (std::size_t i = 0; i < first; ++i) out[start + i] += in[i] * gain;
    for (std::size_t i = first; i < len; ++i) out[i - first] += in[i] * gain;
}

// Does nothing unless both tracks are the same length. `source` should be another track: if it
// were this one, later reads would pick up echoes already added.
void track::echo(const track& source, std::size_t delay, const std::vector<float>& taps) {
    const std::size_t n = data.size();
    if (n == 0 || source.data.size() != n) return;
    for (std::size_t k = 0; k < taps.size(); ++k) {
        const std::size_t d = ((k + 1) * delay) % n;
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t j = i + d;
            // `i` and `d` are both below n, so one subtraction brings the sum back into range.
            if (j >= n) j -= n;
            data[j] += taps[k] * source.data[i];
        }
    }
}

// A 16th note lasts 15 / bpm seconds. At 120 bpm that is 5512.5 frames, rounded to 5513, so the
// grid really keeps about 119.99 bpm.
grid::grid(double bpm, int bars) : step_(std::size_t(std::lround(rate * 15.0 / bpm))), bars_(bars) {}

// A note is reported only once its length is known, at the next note, rest or end of pattern. "E5
// - . G5" plays E5 at cell 0 for 2 cells, then G5 at cell 3 for 1.
void each_note(std::string_view pattern, const std::function<int(std::string_view)>& lookup,
               const std::function<void(int, int, int)>& play) {
    int cell = 0, pitch = -1, first = 0;
    auto flush = [&] {
        if (pitch >= 0) play(pitch, first, cell - first);
        pitch = -1;
    };
    // Bar lines are for the reader: they separate cells like spaces do.
    auto gap = [](char c) { return c == '|' || std::isspace(static_cast<unsigned char>(c)); };
    std::size_t i = 0;
    while (i < pattern.size()) {
        while (i < pattern.size() && gap(pattern[i])) ++i;
        std::size_t j = i;
        while (j < pattern.size() && !gap(pattern[j])) ++j;
        const std::string_view cell_text = pattern.substr(i, j - i);
        i = j;
        if (cell_text.empty()) continue;
        // After a rest, or before the first note, a hold only moves the cell count on: no pitch is
        // pending to be lengthened.
        if (cell_text == "-") {
            ++cell;
            continue;
        }
        // Must come before `pitch` and `first` are overwritten and before this cell is counted, or
        // the previous note would be lost or one cell too long.
        flush();
        if (cell_text != ".") {
            pitch = lookup(cell_text);
            if (pitch < 0) throw std::invalid_argument("not a note: " + std::string(cell_text));
            first = cell;
        }
        ++cell;
    }
    flush();
}

std::vector<float> one_shot(const std::vector<tone>& tones) {
    std::vector<float> mix;
    for (const tone& t : tones) render(mix, t);
    // Trims against a fixed level, not the peak, and leaves the loudness alone; silent tones give
    // an empty buffer.
    std::size_t end = mix.size();
    while (end > 0 && std::abs(mix[end - 1]) < 1e-4f) --end;
    mix.resize(end);
    return mix;
}

namespace {
// Equal-power pan: the gains for the left and right channels.
std::pair<float, float> pan_gains(float pan) {
    // Maps -1..1 to a quarter turn. The centre gives 1 on both sides, hard left gives about 1.41
    // and 0; the squares add up to 2 everywhere.
    const double angle = (double(pan) + 1.0) * pi / 4.0;
    return {float(std::cos(angle) * std::sqrt(2.0)), float(std::sin(angle) * std::sqrt(2.0))};
}
}  // namespace

void stereo_loop::add(const std::vector<float>& sound, std::size_t start, float gain, float pan) {
    const auto [l, r] = pan_gains(pan);
    left.add(sound, start, gain * l);
    right.add(sound, start, gain * r);
}

void note_batch::play(const instrument& voice, double midi, std::size_t start, std::size_t gate, float velocity,
                      float gain, float pan) {
    // Holds everything `render_note` draws its sound from, so equal keys mean equal samples.
    // Start, gain and pan are left out, being applied at mixing. A new instrument field that
    // affects the sound must be added here, or different notes would share one rendering.
    const std::array<double, 15> key{double(voice.shape),
                                     voice.duty,
                                     voice.detune_cents,
                                     voice.env.attack,
                                     voice.env.decay,
                                     voice.env.sustain,
                                     voice.env.release,
                                     voice.vibrato,
                                     voice.vibrato_hz,
                                     voice.vibrato_delay,
                                     voice.cutoff,
                                     voice.gain,
                                     midi,
                                     double(gate),
                                     velocity};
    queued_.push_back({key, voice, midi, gate, start, velocity, gain, pan});
}

void note_batch::render_into(stereo_loop& mix) {
    // Brings equal keys together; being stable, it keeps the queued order within each group.
    std::stable_sort(queued_.begin(), queued_.end(), [](const entry& a, const entry& b) { return a.key < b.key; });
    const std::size_t longest = mix.left.data.size();
    // The inner loop moves `i` on, past the whole group that shares one rendering.
    for (std::size_t i = 0; i < queued_.size();) {
        const entry& e = queued_[i];
        const auto sound = render_note(e.voice, e.midi, e.gate, e.velocity, longest);
        for (; i < queued_.size() && queued_[i].key == e.key; ++i)
            mix.add(sound, queued_[i].start, queued_[i].gain, queued_[i].pan);
    }
    queued_.clear();
}

engine::pcm_clip stereo_loop::master(float drive, double peak_db) {
    std::vector<float>& l = left.data;
    std::vector<float>& r = right.data;
    keep_to_band(l, true);
    keep_to_band(r, true);
    const std::size_t frames = std::min(l.size(), r.size());
    float peak = 0.0f;
    // One peak for both channels, so they get the same gain and the stereo balance survives.
    for (std::size_t i = 0; i < frames; ++i) peak = std::max(peak, std::max(std::abs(l[i]), std::abs(r[i])));
    // The clipper is monotonic, so the loudest sample after it is soft_clip(drive): scale for that.
    const float in = peak > 0.0f ? drive / peak : 0.0f;
    // For a drive of 1 and -6 dB, the loudest sample clips to about 0.778 and is multiplied by
    // about 21114, landing near 16422. `drive` must not be 0, since its clipped value divides
    // here.
    const auto full = float(std::pow(10.0, peak_db / 20.0) * 32767.0 / soft_clip(drive));
    const auto pcm = [&](float x) {
        const float v = soft_clip(x * in) * full;
        return std::int16_t(v + (v < 0.0f ? -0.5f : 0.5f));
    };
    engine::pcm_clip clip;
    clip.sample_rate = rate;
    clip.channels = 2;
    clip.samples.resize(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        // Frames are interleaved, left sample first.
        clip.samples[2 * i] = pcm(l[i]);
        clip.samples[2 * i + 1] = pcm(r[i]);
    }
    return clip;
}

}  // namespace content::sound::synth
