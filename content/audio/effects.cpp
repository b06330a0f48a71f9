// The sound effects. Each one is a few tones laid over one another; times are in seconds,
// `decay` and `release` are time constants (a sound is about 50 dB down after six of them).
#include <vector>

#include "content/audio/recipes.hpp"
#include "content/audio/synth.hpp"

namespace content::sound {
// Pixel grids, palettes and sound recipes are laid out by hand, as tables.
// clang-format off
namespace {

using namespace synth;
using mode = svf::mode;

// Renders each tone into one shared buffer, so tones that overlap in time sound together, and
// their place in the list says nothing about when they play. The buffer starts empty and is moved
// into finish_effect, so it must not be used after that. The heavier sounds ask for more drive, up
// to 2.5 for bomb.
engine::pcm_clip make(const std::vector<tone>& tones, float drive = 1.2f) {
    std::vector<float> mix;
    for (const tone& t : tones) render(mix, t);
    return finish_effect(std::move(mix), drive);
}

// A short struck note that dies away on its own.
tone ping(wave shape, double start, double hz, double decay, double gain) {
    // The gate is tied to the decay: after four time constants the level is about 0.018, or 35 dB
    // down, so the release starts on a note that is nearly silent and no cut is heard. A decay of
    // 0.05 holds the gate for 0.2 seconds.
    return {.shape = shape, .start = start, .gate = 4.0 * decay, .from_hz = hz,
            .env = {.attack = 0.001, .decay = decay, .sustain = 0.0, .release = 0.02}, .gain = gain};
}

// A burst of noise through a (possibly sweeping) filter. `grain` below the sample rate makes
// the noise coarse and crunchy.
tone burst(double start, double decay, double gain, mode filter, double cutoff, double cutoff_to = 0.0,
           double resonance = 0.0, std::uint32_t seed = 1, double grain = hiss_hz) {
    // Same envelope as ping, but from_hz carries the grain, the rate of the noise and not a pitch.
    // Callers that want a still filter leave cutoff_to at 0.0, and write it out when they need a
    // later argument. Layers that sound together should get different seeds, or they repeat the
    // same noise.
    return {.shape = wave::noise, .start = start, .gate = 4.0 * decay, .from_hz = grain,
            .env = {.attack = 0.001, .decay = decay, .sustain = 0.0, .release = 0.02}, .gain = gain,
            .filter = filter, .cutoff = cutoff, .cutoff_to = cutoff_to, .resonance = resonance, .seed = seed};
}

// --- The player ---

engine::pcm_clip leap() {
    // One envelope serves both tones, and both triple their pitch in the same 0.1 seconds, 330 to
    // 990 and 165 to 495, so the triangle stays an octave under the pulse for the whole rise.
    const adsr env{.attack = 0.003, .decay = 0.08, .sustain = 0.4, .release = 0.02};
    return make({
        {.shape = wave::pulse, .gate = 0.12, .from_hz = 330, .to_hz = 990, .glide = 0.1, .duty = 0.25,
         .duty_to = 0.5, .env = env, .gain = 0.7},
        {.shape = wave::triangle, .gate = 0.12, .from_hz = 165, .to_hz = 495, .glide = 0.1, .env = env, .gain = 0.5},
    });
}

// Two falling tones with a click on top. The glide of 0.14 is longer than the gate of 0.1, so the
// pitch is still dropping when the release takes over and the zap never rests on a steady end
// note.
engine::pcm_clip blaster_zap() {
    const adsr env{.attack = 0.001, .decay = 0.06, .sustain = 0.3, .release = 0.03};
    return make({
        {.shape = wave::saw, .gate = 0.1, .from_hz = 1800, .to_hz = 180, .glide = 0.14, .env = env, .gain = 0.8,
         .cutoff = 6000, .cutoff_to = 1500},
        {.shape = wave::pulse, .gate = 0.1, .from_hz = 2400, .to_hz = 300, .glide = 0.14, .duty = 0.125,
         .env = env, .gain = 0.4},
        burst(0.0, 0.008, 0.5, mode::high, 3000),
    }, 1.5f);
}

// The two noises meet in the middle: the first sweeps its band up to 4000 and is held until 0.08,
// the second starts at 0.06 from 4000 and sweeps down, so the overlap hides the join. Seeds 3 and
// 4 keep them from doubling each other. The closing ping, at 4650, is one and a half times the
// ring's 3100.
engine::pcm_clip star_whoosh() {
    return make({
        // Air rushing past as it leaves the hand, then falling away.
        {.shape = wave::noise, .gate = 0.08, .from_hz = hiss_hz,
         .env = {.attack = 0.04, .decay = 0.1, .sustain = 0.8, .release = 0.03}, .gain = 0.9,
         .filter = mode::band, .cutoff = 900, .cutoff_to = 4000, .resonance = 0.6, .seed = 3},
        {.shape = wave::noise, .start = 0.06, .gate = 0.1, .from_hz = hiss_hz,
         .env = {.attack = 0.02, .decay = 0.08, .sustain = 0.5, .release = 0.04}, .gain = 0.8,
         .filter = mode::band, .cutoff = 4000, .cutoff_to = 1200, .resonance = 0.6, .seed = 4},
        // The spinning blade's thin metallic ring.
        {.shape = wave::sine, .start = 0.02, .gate = 0.15, .from_hz = 3100, .to_hz = 2800,
         .env = {.attack = 0.005, .decay = 0.05, .sustain = 0.0, .release = 0.03}, .gain = 0.25,
         .vibrato_hz = 16, .vibrato = 0.4},
        ping(wave::sine, 0.03, 4650, 0.04, 0.12),
    });
}

// The body is a sine dropping from 180 to 48 Hz, the burst is the contact, and the pulse adds
// weight from 90 Hz down; its cutoff of 400 takes away the buzz a pulse would otherwise bring.
engine::pcm_clip punch_thump() {
    return make({
        {.shape = wave::sine, .gate = 0.05, .from_hz = 180, .to_hz = 48, .glide = 0.06,
         .env = {.attack = 0.001, .decay = 0.08, .sustain = 0.5, .release = 0.04}, .gain = 1.0},
        burst(0.0, 0.015, 0.8, mode::low, 2500, 600),
        {.shape = wave::pulse, .gate = 0.04, .from_hz = 90, .to_hz = 45,
         .env = {.attack = 0.001, .decay = 0.04, .sustain = 0.0, .release = 0.02}, .gain = 0.35, .cutoff = 400},
    }, 2.0f);
}

engine::pcm_clip shimmer_bolt() {
    std::vector<tone> tones{
        {.shape = wave::pulse, .gate = 0.16, .from_hz = 520, .to_hz = 1560, .glide = 0.15, .duty = 0.25,
         .env = {.attack = 0.005, .decay = 0.12, .sustain = 0.5, .release = 0.05}, .gain = 0.5,
         .vibrato_hz = 28, .vibrato = 0.6, .cutoff = 5000},
        {.shape = wave::noise, .gate = 0.18, .from_hz = hiss_hz,
         .env = {.attack = 0.02, .decay = 0.1, .sustain = 0.4, .release = 0.04}, .gain = 0.15,
         .filter = mode::band, .cutoff = 6000, .resonance = 0.5, .seed = 5},
    };
    // Sparkles climbing an E major arpeggio.
    const double sparkle[] = {1318.5, 1661.2, 1975.5, 2637.0};
    // The sparkles start at 0.03, 0.07, 0.11 and 0.15, the last just as the pulse's glide reaches
    // its top. With a decay of 0.05 each one rings on under the next.
    for (int i = 0; i < 4; ++i) tones.push_back(ping(wave::triangle, 0.03 + 0.04 * i, sparkle[i], 0.05, 0.35));
    return make(tones);
}

engine::pcm_clip blink() {
    std::vector<tone> tones{
        {.shape = wave::noise, .gate = 0.1, .from_hz = hiss_hz,
         .env = {.attack = 0.03, .decay = 0.05, .sustain = 0.7, .release = 0.03}, .gain = 1.0,
         .filter = mode::band, .cutoff = 400, .cutoff_to = 7000, .resonance = 0.5, .seed = 6},
        {.shape = wave::sine, .gate = 0.1, .from_hz = 300, .to_hz = 2400,
         .env = {.attack = 0.01, .decay = 0.05, .sustain = 0.5, .release = 0.02}, .gain = 0.3},
    };
    const double sparkle[] = {1975.5, 2637.0, 3322.4, 3951.1};
    // The first sparkle starts at 0.11, just after the gates of the noise and the sine close at
    // 0.1, so the notes come out of the sweep and are not buried in it. The fourth, at 0.215,
    // decays more slowly to let the end ring.
    for (int i = 0; i < 4; ++i)
        tones.push_back(ping(wave::triangle, 0.11 + 0.035 * i, sparkle[i], i == 3 ? 0.07 : 0.04, 0.3));
    return make(tones);
}

// The saw runs about a quarter of a semitone above the pulse, 446 against 440 and 223 against 220,
// so the pair sounds rough and not like one pure note. Envelope, glide and vibrato are the same in
// both; if one differed, the two would drift apart.
engine::pcm_clip hurt() {
    const adsr env{.attack = 0.002, .decay = 0.15, .sustain = 0.6, .release = 0.04};
    return make({
        {.shape = wave::pulse, .gate = 0.17, .from_hz = 440, .to_hz = 220, .glide = 0.2, .env = env, .gain = 0.6,
         .vibrato_hz = 22, .vibrato = 1.0, .cutoff = 3000},
        {.shape = wave::saw, .gate = 0.17, .from_hz = 446, .to_hz = 223, .glide = 0.2, .env = env, .gain = 0.4,
         .vibrato_hz = 22, .vibrato = 1.0, .cutoff = 2500},
        burst(0.0, 0.01, 0.3, mode::low, 4000),
    }, 1.4f);
}

// The two pitched tones have gates no longer than their decays, so the release does much of the
// fading and the sound stays a tick, not a note.
engine::pcm_clip hit_tick() {
    return make({
        burst(0.0, 0.006, 0.7, mode::high, 2000),
        {.shape = wave::sine, .gate = 0.01, .from_hz = 1200, .to_hz = 600, .glide = 0.04,
         .env = {.attack = 0.001, .decay = 0.025, .sustain = 0.0, .release = 0.02}, .gain = 0.6},
        {.shape = wave::triangle, .gate = 0.02, .from_hz = 300, .to_hz = 200,
         .env = {.attack = 0.001, .decay = 0.02, .sustain = 0.0, .release = 0.02}, .gain = 0.4},
    });
}

engine::pcm_clip die() {
    // G minor, falling: G5 D5 Bb4, then G4 drooping and wobbling as it fades.
    const double notes[] = {783.99, 587.33, 466.16};
    const adsr env{.attack = 0.004, .decay = 0.15, .sustain = 0.6, .release = 0.04};
    std::vector<tone> tones;
    // Three notes on a step of 0.12 with a gate of 0.09, so each is let go 30 ms before the next.
    // The triangle doubles each pulse at half its frequency, an octave down.
    for (int i = 0; i < 3; ++i) {
        tones.push_back({.shape = wave::pulse, .start = 0.12 * i, .gate = 0.09, .from_hz = notes[i], .duty = 0.5,
                         .duty_to = 0.25, .env = env, .gain = 0.5, .cutoff = 4000});
        tones.push_back({.shape = wave::triangle, .start = 0.12 * i, .gate = 0.09, .from_hz = notes[i] / 2,
                         .env = env, .gain = 0.4});
    }
    const adsr last{.attack = 0.004, .decay = 0.2, .sustain = 0.7, .release = 0.03};
    // Starts at 0.36, the step that follows 0, 0.12 and 0.24, so the tune keeps its beat. It sags
    // from 392 to 330, about three semitones, and the triangle after it goes from 196 to 165 with
    // the same vibrato, which keeps the octave between them.
    tones.push_back({.shape = wave::pulse, .start = 0.36, .gate = 0.2, .from_hz = 392.0, .to_hz = 330.0,
                     .duty = 0.5, .duty_to = 0.2, .env = last, .gain = 0.5, .vibrato_hz = 6, .vibrato = 0.4,
                     .cutoff = 3000});
    tones.push_back({.shape = wave::triangle, .start = 0.36, .gate = 0.2, .from_hz = 196.0, .to_hz = 165.0,
                     .env = last, .gain = 0.4, .vibrato_hz = 6, .vibrato = 0.4});
    return make(tones);
}

// --- The blocks ---

engine::pcm_clip block_thud() {
    // Three layers struck at once. The knock writes out 0.0 for cutoff_to so that its band stays
    // at 320, and takes seed 2 because the low burst before it has the default seed of 1.
    return make({
        {.shape = wave::sine, .gate = 0.02, .from_hz = 130, .to_hz = 70, .glide = 0.05,
         .env = {.attack = 0.001, .decay = 0.05, .sustain = 0.0, .release = 0.03}, .gain = 1.0},
        burst(0.0, 0.02, 0.6, mode::low, 600),
        // The wooden knock: noise ringing a resonant band.
        burst(0.0, 0.03, 0.5, mode::band, 320, 0.0, 0.85, 2),
    }, 1.5f);
}

engine::pcm_clip block_crack() {
    std::vector<tone> tones{
        {.shape = wave::saw, .gate = 0.1, .from_hz = 95, .to_hz = 70,
         .env = {.attack = 0.01, .decay = 0.05, .sustain = 0.3, .release = 0.02}, .gain = 0.3, .cutoff = 800},
    };
    // The gaps are 25 and 35 ms in turn and the gains uneven, so the clicks sound like something
    // splitting and not like a steady rattle. Both arrays are read with one index and need five
    // entries each.
    const double at[] = {0.0, 0.025, 0.06, 0.085, 0.12};
    const double gain[] = {1.0, 0.6, 0.85, 0.5, 0.7};
    // The band climbs from 2200 to 3600 and the seeds run from 10 to 14, so no two clicks are
    // alike.
    for (int i = 0; i < 5; ++i)
        tones.push_back(burst(at[i], 0.006, gain[i], mode::band, 2200 + 350 * i, 0.0, 0.4, std::uint32_t(10 + i)));
    return make(tones, 1.3f);
}

// Grains of 4000 and 1200 make the opening noises coarse, one finer and one rougher. Both close
// their filters as they fade, so the crash darkens, while the sine puts a thump under it.
engine::pcm_clip block_break() {
    std::vector<tone> tones{
        burst(0.0, 0.07, 1.0, mode::low, 6000, 700, 0.0, 20, 4000),
        burst(0.0, 0.1, 0.5, mode::low, 3000, 500, 0.0, 21, 1200),
        {.shape = wave::sine, .gate = 0.03, .from_hz = 150, .to_hz = 60,
         .env = {.attack = 0.001, .decay = 0.06, .sustain = 0.0, .release = 0.03}, .gain = 0.8},
    };
    // Start times of three late crumbs, after the main crash. Their band falls from 3000 through
    // 2500 to 2000, and their seeds, 22 to 24, follow on from the 20 and 21 used above.
    const double at[] = {0.06, 0.1, 0.15};
    for (int i = 0; i < 3; ++i)
        tones.push_back(burst(at[i], 0.008, 0.3, mode::band, 3000 - 500 * i, 0.0, 0.3, std::uint32_t(22 + i)));
    return make(tones, 1.8f);
}

engine::pcm_clip gold_shatter() {
    std::vector<tone> tones{
        burst(0.0, 0.05, 0.8, mode::high, 3000, 0.0, 0.0, 30),
        burst(0.0, 0.1, 0.4, mode::band, 5000, 0.0, 0.3, 31, 7000),
    };
    // An inharmonic metal ring, its lowest partial doubled a hair sharp so it shimmers.
    const double ratio[] = {1.0, 1.004, 1.47, 2.09, 2.56, 3.12};
    const double gain[] = {0.5, 0.35, 0.35, 0.3, 0.2, 0.15};
    const double decay[] = {0.15, 0.15, 0.12, 0.09, 0.07, 0.05};
    // The first two partials lie at 1480 and about 1486 Hz, so they beat some six times a second.
    // The higher ones fade sooner, as in struck metal. The ratio, gain and decay arrays belong
    // together by index, so a partial is added or removed in all three, and the 6 here follows.
    for (int i = 0; i < 6; ++i) tones.push_back(ping(wave::sine, 0.0, 1480.0 * ratio[i], decay[i], gain[i]));
    const double glitter[] = {2637.0, 3136.0, 3951.1};
    for (int i = 0; i < 3; ++i) tones.push_back(ping(wave::triangle, 0.05 + 0.055 * i, glitter[i], 0.04, 0.2));
    return make(tones, 1.3f);
}

// --- Pick-ups ---

engine::pcm_clip coin() {
    // B5 then a ringing E6.
    return make({
        {.shape = wave::pulse, .gate = 0.06, .from_hz = 987.77,
         .env = {.attack = 0.001, .decay = 1.0, .sustain = 1.0, .release = 0.004}, .gain = 0.5},
        {.shape = wave::pulse, .start = 0.06, .gate = 0.5, .from_hz = 1318.5,
         .env = {.attack = 0.001, .decay = 0.09, .sustain = 0.0, .release = 0.02}, .gain = 0.5},
        {.shape = wave::triangle, .start = 0.06, .gate = 0.5, .from_hz = 2637.0,
         .env = {.attack = 0.001, .decay = 0.06, .sustain = 0.0, .release = 0.02}, .gain = 0.2},
    });
}

engine::pcm_clip prop_add() {
    // G major climbing two octaves, with a softer echo trailing behind.
    const double notes[] = {783.99, 987.77, 1174.66, 1567.98, 1975.53};
    std::vector<tone> tones;
    // Steps of 0.05 with a gate of 0.04 keep the notes apart. The fifth is held twice as long and
    // is the one that gets vibrato, which marks it as the goal of the run.
    for (int i = 0; i < 5; ++i) {
        const double at = 0.05 * i;
        const bool last = i == 4;
        tones.push_back({.shape = wave::pulse, .start = at, .gate = last ? 0.08 : 0.04, .from_hz = notes[i],
                         .duty = 0.25, .env = {.attack = 0.001, .decay = 0.06, .sustain = 0.3, .release = 0.04},
                         .gain = 0.4, .vibrato_hz = last ? 7.0 : 0.0, .vibrato = last ? 0.3 : 0.0});
        // The echo comes 0.09 later and an octave up. That of the first note falls at 0.09,
        // between the second note at 0.05 and the third at 0.1, and its low gain keeps it behind
        // the pulses.
        tones.push_back(ping(wave::triangle, at + 0.09, notes[i] * 2.0, 0.04, 0.15));
    }
    return make(tones);
}

engine::pcm_clip prop_mode() {
    // A brassy pick-up (G4 C5 E5) into a held C major chord with a bright top.
    const adsr pickup{.attack = 0.005, .decay = 0.05, .sustain = 0.7, .release = 0.02};
    const adsr held{.attack = 0.01, .decay = 0.2, .sustain = 0.7, .release = 0.05};
    std::vector<tone> tones;
    // The run falls at 0, 0.065 and 0.13. The chord's start of 0.2 is written out separately,
    // within 5 ms of the next step, so a new tempo has to change both.
    const double run[] = {392.0, 523.25, 659.26};
    for (int i = 0; i < 3; ++i)
        tones.push_back({.shape = wave::saw, .start = 0.065 * i, .gate = 0.05, .from_hz = run[i], .env = pickup,
                         .gain = 0.5, .cutoff = 2500});
    const double chord[] = {523.25, 659.26, 783.99};
    for (double hz : chord)
        tones.push_back({.shape = wave::saw, .start = 0.2, .gate = 0.25, .from_hz = hz, .env = held, .gain = 0.35,
                         .vibrato_hz = 6, .vibrato = 0.15, .cutoff = 2800});
    // The top note is a pulse among saws, an octave above the chord's lowest note. It takes the
    // chord's start, gate, envelope and vibrato, so the four are heard as one.
    tones.push_back({.shape = wave::pulse, .start = 0.2, .gate = 0.25, .from_hz = 1046.5, .duty = 0.25, .env = held,
                     .gain = 0.25, .vibrato_hz = 6, .vibrato = 0.15});
    // A short noise on the same 0.2 gives the chord a harder front than its 10 ms attack would.
    tones.push_back(burst(0.2, 0.04, 0.4, mode::band, 2000, 0.0, 0.2, 40));
    return make(tones, 1.3f);
}

// --- Bombs ---

engine::pcm_clip bomb() {
    // The sine needs 0.35 seconds to fall from 110 to 32 Hz while its decay is 0.18, so it is down
    // to about a seventh when it arrives: a heavy drop and not a lasting hum. The high burst at
    // the end of the list is the crack that opens the blast.
    return make({
        {.shape = wave::sine, .gate = 0.5, .from_hz = 110, .to_hz = 32, .glide = 0.35,
         .env = {.attack = 0.002, .decay = 0.18, .sustain = 0.0, .release = 0.05}, .gain = 1.2},
        burst(0.0, 0.15, 1.0, mode::low, 5000, 250, 0.0, 50),
        // The rumble rolling on after the blast.
        burst(0.0, 0.18, 0.6, mode::low, 1500, 250, 0.0, 51, 600),
        burst(0.0, 0.01, 0.8, mode::high, 1500, 0.0, 0.0, 52),
    }, 2.5f);
}

engine::pcm_clip bomb_little() {
    return make({
        {.shape = wave::sine, .gate = 0.12, .from_hz = 160, .to_hz = 55, .glide = 0.12,
         .env = {.attack = 0.002, .decay = 0.07, .sustain = 0.0, .release = 0.03}, .gain = 1.0},
        burst(0.0, 0.06, 1.0, mode::low, 6000, 600, 0.0, 53),
        burst(0.0, 0.05, 0.5, mode::low, 2500, 500, 0.0, 54, 1200),
    }, 2.0f);
}

// --- Screens ---

engine::pcm_clip button_down() {
    // With attacks of half a millisecond and pitched gates of five, the releases begin almost at
    // once and set the length of the click.
    return make({
        {.shape = wave::pulse, .gate = 0.005, .from_hz = 1500, .to_hz = 1000, .glide = 0.015,
         .env = {.attack = 0.0005, .decay = 0.012, .sustain = 0.0, .release = 0.01}, .gain = 0.6},
        {.shape = wave::triangle, .gate = 0.005, .from_hz = 600,
         .env = {.attack = 0.0005, .decay = 0.015, .sustain = 0.0, .release = 0.01}, .gain = 0.5},
        burst(0.0, 0.003, 0.4, mode::high, 3000),
    });
}

// Softer than button_down: a triangle behind a cutoff of 2500 takes the place of the pulse, and a
// quiet low-passed burst that of the sharp high-passed one.
engine::pcm_clip button() {
    return make({
        {.shape = wave::triangle, .gate = 0.01, .from_hz = 800, .to_hz = 650, .glide = 0.02,
         .env = {.attack = 0.001, .decay = 0.016, .sustain = 0.0, .release = 0.01}, .gain = 0.7,
         .cutoff = 2500},
        burst(0.0, 0.004, 0.15, mode::low, 2500),
    });
}

engine::pcm_clip button_error() {
    std::vector<tone> tones;
    // With sustain at 1.0 the decay has nothing to fall to, so the tone holds its level for the
    // full gate and the release ends it.
    const adsr env{.attack = 0.003, .decay = 1.0, .sustain = 1.0, .release = 0.015};
    for (int i = 0; i < 2; ++i) {
        // 150 Hz for 0.1 seconds makes 15 cycles and 140 Hz makes 14, so a new pitch or gate has
        // to keep that product whole. The second buzz starts at 0.14, which leaves 40 ms between
        // the gates.
        const double at = 0.14 * i, hz = i == 0 ? 150.0 : 140.0;
        // Whole cycles of the square, so each buzz leaves no offset behind.
        tones.push_back({.shape = wave::pulse, .start = at, .gate = 0.1, .from_hz = hz, .env = env, .gain = 0.5,
                         .cutoff = 1800});
        // Two percent sharp, 153 against 150, so it beats slowly against the pulse and roughens
        // the buzz.
        tones.push_back({.shape = wave::saw, .start = at, .gate = 0.1, .from_hz = hz * 1.02, .env = env,
                         .gain = 0.4, .cutoff = 1800});
    }
    return make(tones, 1.4f);
}

engine::pcm_clip mode_start() {
    // The noise swells with a slow attack of 0.12 while its band opens from 300 to 3500. The burst
    // strikes at 0.16, just before the swell's gate ends at 0.17, so there is no hole between the
    // rise and the gong.
    std::vector<tone> tones{
        {.shape = wave::noise, .gate = 0.17, .from_hz = hiss_hz,
         .env = {.attack = 0.12, .decay = 1.0, .sustain = 1.0, .release = 0.04}, .gain = 0.6,
         .filter = mode::band, .cutoff = 300, .cutoff_to = 3500, .resonance = 0.5, .seed = 60},
        burst(0.16, 0.03, 0.5, mode::low, 2000, 0.0, 0.0, 61),
    };
    // A gong on G3: inharmonic partials, the low ones ringing longest.
    const double ratio[] = {1.0, 1.52, 2.0, 2.67, 3.2, 4.1};
    const double gain[] = {0.6, 0.4, 0.35, 0.25, 0.2, 0.15};
    const double decay[] = {0.1, 0.09, 0.08, 0.07, 0.06, 0.05};
    for (int i = 0; i < 6; ++i) {
        // ping has no arguments for vibrato, so its tone is kept in a variable, given a slow
        // wobble and then added. The partials run from 196 to about 804 Hz and share the burst's
        // start of 0.16.
        tone partial = ping(wave::sine, 0.16, 196.0 * ratio[i], decay[i], gain[i]);
        partial.vibrato_hz = 4.0;
        partial.vibrato = 0.08;
        tones.push_back(partial);
    }
    return make(tones, 1.0f);
}

// --- Feedback ---

engine::pcm_clip new_best() {
    // A fanfare: C major climbing to a held high C over a bright chord, a cymbal shimmer on top.
    const adsr pickup{.attack = 0.004, .decay = 0.06, .sustain = 0.7, .release = 0.03};
    const adsr held{.attack = 0.01, .decay = 0.5, .sustain = 0.6, .release = 0.12};
    std::vector<tone> tones;
    const double run[] = {523.25, 659.26, 783.99};
    // The notes fall at 0, 0.09 and 0.18, and the 0.27 used by the chord, the bass and the cymbal
    // is the next step. A new tempo has to change that number in each of them.
    for (int i = 0; i < 3; ++i)
        tones.push_back({.shape = wave::pulse, .start = 0.09 * i, .gate = 0.07, .from_hz = run[i], .duty = 0.25,
                         .env = pickup, .gain = 0.5, .cutoff = 4000});
    const double chord[] = {523.25, 659.26, 783.99, 1046.5};
    for (double hz : chord)
        tones.push_back({.shape = wave::saw, .start = 0.27, .gate = 0.55, .from_hz = hz, .env = held, .gain = 0.28,
                         .vibrato_hz = 5.5, .vibrato = 0.15, .cutoff = 3200});
    // to_hz equals from_hz, so the pitch stays put. This thin pulse doubles the chord's top note
    // to bring it forward.
    tones.push_back({.shape = wave::pulse, .start = 0.27, .gate = 0.55, .from_hz = 1046.5, .to_hz = 1046.5,
                     .duty = 0.125, .env = held, .gain = 0.3, .vibrato_hz = 5.5, .vibrato = 0.2});
    tones.push_back({.shape = wave::triangle, .start = 0.27, .gate = 0.55, .from_hz = 130.81, .env = held,
                     .gain = 0.6});
    // burst makes the gate four times the decay, here a full second, so the shimmer runs to about
    // 1.27, well after the chord's gate closes at 0.82.
    tones.push_back(burst(0.27, 0.25, 0.25, mode::high, 6000, 0.0, 0.0, 80));
    const double sparkle[] = {2093.0, 2637.0, 3136.0, 4186.0};
    for (int i = 0; i < 4; ++i) tones.push_back(ping(wave::triangle, 0.35 + 0.07 * i, sparkle[i], 0.06, 0.2));
    return make(tones, 1.3f);
}

engine::pcm_clip unlock() {
    // A hero joins: a rising G major arpeggio and a ringing octave bell.
    const double notes[] = {392.0, 493.88, 587.33, 783.99, 987.77, 1174.66};
    std::vector<tone> tones;
    // Six notes 0.06 apart end with one at 0.3, and the bell at 0.36 takes the place of a seventh,
    // on the next G up.
    for (int i = 0; i < 6; ++i)
        tones.push_back({.shape = wave::pulse, .start = 0.06 * i, .gate = 0.05, .from_hz = notes[i], .duty = 0.25,
                         .env = {.attack = 0.002, .decay = 0.08, .sustain = 0.4, .release = 0.05}, .gain = 0.4});
    const double ratio[] = {1.0, 2.0, 3.0, 4.2};
    const double gain[] = {0.45, 0.3, 0.15, 0.1};
    // The decays come out as 0.2, 0.17, 0.14 and 0.11, shorter for each higher partial. The
    // formula turns negative at i = 7, so a much longer list would need another rule.
    for (int i = 0; i < 4; ++i) tones.push_back(ping(wave::sine, 0.36, 1567.98 * ratio[i], 0.2 - 0.03 * i, gain[i]));
    tones.push_back(burst(0.36, 0.12, 0.2, mode::high, 5000, 0.0, 0.0, 81));
    return make(tones, 1.2f);
}

engine::pcm_clip focus() {
    // A soft, short tick: focus moving from one button to the next.
    return make({
        {.shape = wave::triangle, .gate = 0.006, .from_hz = 1400, .to_hz = 1250, .glide = 0.01,
         .env = {.attack = 0.0005, .decay = 0.012, .sustain = 0.0, .release = 0.008}, .gain = 0.45},
        burst(0.0, 0.002, 0.12, mode::high, 4000),
    });
}

engine::pcm_clip pause_on() {
    // Two notes falling a fourth, muffled: the match holds its breath.
    const adsr env{.attack = 0.002, .decay = 0.07, .sustain = 0.3, .release = 0.03};
    // The triangle enters with the second note, an octave under it, so the sound grows heavier as
    // it falls, and the cutoff drops from 2500 to 2000 to darken it.
    return make({
        {.shape = wave::pulse, .gate = 0.05, .from_hz = 880.0, .duty = 0.25, .env = env, .gain = 0.4, .cutoff = 2500},
        {.shape = wave::pulse, .start = 0.07, .gate = 0.08, .from_hz = 659.26, .duty = 0.25, .env = env, .gain = 0.4,
         .cutoff = 2000},
        {.shape = wave::triangle, .start = 0.07, .gate = 0.08, .from_hz = 329.63, .env = env, .gain = 0.3},
    });
}

engine::pcm_clip pause_off() {
    // The same two notes, rising: play goes on.
    const adsr env{.attack = 0.002, .decay = 0.07, .sustain = 0.3, .release = 0.03};
    // Mirrors pause_on: same envelope, gates and start times, the two pitches swapped, and a
    // cutoff that opens from 2500 to 3000. A change of timing in one belongs in the other, or they
    // stop sounding like a pair.
    return make({
        {.shape = wave::pulse, .gate = 0.05, .from_hz = 659.26, .duty = 0.25, .env = env, .gain = 0.4, .cutoff = 2500},
        {.shape = wave::pulse, .start = 0.07, .gate = 0.08, .from_hz = 880.0, .duty = 0.25, .env = env, .gain = 0.4,
         .cutoff = 3000},
        {.shape = wave::triangle, .start = 0.07, .gate = 0.08, .from_hz = 440.0, .env = env, .gain = 0.3},
    });
}

// The third ping has twice the frequency of the second and starts with it, so it is heard as
// brightness and not as a third note.
engine::pcm_clip tip() {
    // A light two-note chime as a tip appears, quiet enough to sit under the match.
    return make({
        ping(wave::sine, 0.0, 1174.66, 0.06, 0.35),
        ping(wave::sine, 0.07, 1567.98, 0.09, 0.35),
        ping(wave::triangle, 0.07, 3135.96, 0.04, 0.1),
    });
}

engine::pcm_clip count_tick() {
    // A flat level as in button_error: sustain at 1.0 leaves the decay without effect, and the
    // release of 12 ms rounds off the end of the tick.
    const adsr env{.attack = 0.001, .decay = 1.0, .sustain = 1.0, .release = 0.012};
    return make({
        {.shape = wave::pulse, .gate = 0.06, .from_hz = 880, .env = env, .gain = 0.5},
        {.shape = wave::triangle, .gate = 0.06, .from_hz = 1760, .env = env, .gain = 0.2},
    });
}

engine::pcm_clip count_go() {
    // A major an octave up from the ticks, the top scooping into place.
    const adsr env{.attack = 0.003, .decay = 0.2, .sustain = 0.6, .release = 0.05};
    // The pulse climbs from 1320 to 1760 in 30 ms and holds there for the rest of its gate. That
    // 1760 and the chord's 880 are the two pitches of count_tick, so the start signal answers the
    // ticks in the same key.
    std::vector<tone> tones{
        {.shape = wave::pulse, .gate = 0.25, .from_hz = 1320, .to_hz = 1760, .glide = 0.03, .duty = 0.25,
         .env = env, .gain = 0.35, .vibrato_hz = 6, .vibrato = 0.15},
        burst(0.0, 0.02, 0.3, mode::band, 3000, 0.0, 0.2, 70),
    };
    const double chord[] = {880.0, 1108.73, 1318.51};
    for (double hz : chord)
        tones.push_back({.shape = wave::pulse, .gate = 0.25, .from_hz = hz, .env = env, .gain = 0.3});
    return make(tones, 1.3f);
}

}  // namespace

// The table is a local static: built on the first call, once even with several threads, and kept
// until the program ends, so the returned reference stays valid.
const std::vector<effect_recipe>& effect_recipes() {
    // Each entry pairs a name with the function itself and not with its result, so building the
    // table renders no sound. The names often differ from the functions, as with player1_attack
    // and blaster_zap, so a new sound needs both its function above and a line here.
    static const std::vector<effect_recipe> recipes{
        {"leap", leap},
        {"player1_attack", blaster_zap},
        {"player2_attack", star_whoosh},
        {"player3_attack", punch_thump},
        {"player4_attack", shimmer_bolt},
        {"player4_skill", blink},
        {"player_hurt", hurt},
        {"player_attacked", hit_tick},
        {"player_die", die},
        {"cube_down", block_thud},
        {"cube_rip", block_crack},
        {"cube_over", block_break},
        {"gold_die", gold_shatter},
        {"coin", coin},
        {"bomb", bomb},
        {"bomb_little", bomb_little},
        {"prop_add", prop_add},
        {"prop_mode", prop_mode},
        {"button_down", button_down},
        {"button", button},
        {"button_error", button_error},
        {"mode_start", mode_start},
        {"count_tick", count_tick},
        {"count_go", count_go},
        {"new_best", new_best},
        {"unlock", unlock},
        {"focus", focus},
        {"pause_on", pause_on},
        {"pause_off", pause_off},
        {"tip", tip},
    };
    return recipes;
}

// clang-format on
}  // namespace content::sound
