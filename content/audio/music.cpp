// The three music loops. All are written on a 16th-note grid in 4/4 with the same little band:
// a lead with an echo, a bass, a plucked arpeggio (or a soft pad on the menu) and a drum kit.
// Chords are written one per bar; bass and arpeggio lines name chord tones, so the harmony is
// stated once. The match and special loops share their instruments and their chords (the
// special one is the relative minor, faster), so switching between them feels like one piece.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "content/audio/recipes.hpp"
#include "content/audio/synth.hpp"

namespace content::sound {
// Pixel grids, palettes and sound recipes are laid out by hand, as tables.
// clang-format off
namespace {

using namespace synth;

struct chord {
    int root = 0;                // pitch class
    std::vector<int> intervals;  // above the root, root first
};

// One chord per bar, written as symbols separated by spaces: "G D Em C".
std::vector<chord> progression(std::string_view symbols) {
    std::vector<chord> out;
    while (!symbols.empty()) {
        const auto space = symbols.find(' ');
        const auto symbol = symbols.substr(0, space);
        symbols.remove_prefix(space == std::string_view::npos ? symbols.size() : space + 1);
        if (symbol.empty()) continue;
        chord c;
        if (!parse_chord(symbol, c.root, c.intervals)) throw std::invalid_argument("not a chord: " + std::string(symbol));
        out.push_back(std::move(c));
    }
    return out;
}

// A chord tone named by its degree, "R" (root), "3", "5" or "7" (the flat seventh when the chord
// has none), with a "'" for each octave up; the root sits at or just above `floor`.
int chord_tone(const chord& c, std::string_view cell, int floor) {
    int octaves = 0;
    while (!cell.empty() && cell.back() == '\'') {
        ++octaves;
        cell.remove_suffix(1);
    }
    int interval = -1;
    if (cell == "R") interval = 0;
    else if (cell == "3") interval = c.intervals[1];
    else if (cell == "5") interval = c.intervals[2];
    else if (cell == "7") interval = c.intervals.size() > 3 ? c.intervals[3] : 10;
    if (interval < 0) return -1;
    return floor + (c.root - floor % 12 + 12) % 12 + interval + 12 * octaves;
}

// The loop being written: its grid, the notes waiting to be rendered, and the stereo mix.
struct band {
    band(double bpm, int bars) : beat(bpm, bars), mix(beat.frames()) {}
    grid beat;
    note_batch notes;
    stereo_loop mix;
};

// Where a line of notes goes: a level and a place in the stereo field. The lead also gets a
// dotted-eighth echo answering from the other side.
struct part {
    float gain = 1.0f;
    float pan = 0.0f;
    bool echoed = false;
};

void note(band& b, const part& to, const instrument& voice, int pitch, std::size_t start, std::size_t gate) {
    b.notes.play(voice, pitch, start, gate, 1.0f, to.gain, to.pan);
    if (!to.echoed) return;
    const std::size_t delay = 3 * b.beat.step_frames();
    b.notes.play(voice, pitch, start + delay, gate, 1.0f, 0.3f * to.gain, -to.pan * 3.0f);
    b.notes.play(voice, pitch, start + 2 * delay, gate, 1.0f, 0.12f * to.gain, -to.pan * 3.0f);
}

// A melody in named notes from the start of `first_bar`, each cell `cell_steps` 16ths long,
// moved by `transpose` semitones.
void melody(band& b, const part& to, const instrument& voice, std::string_view cells, int cell_steps,
            double legato, int first_bar = 0, int transpose = 0) {
    const std::size_t step = b.beat.step_frames();
    each_note(cells, parse_note, [&](int pitch, int first, int length) {
        const auto gate = std::size_t(double(length * cell_steps * step) * legato);
        note(b, to, voice, pitch + transpose, b.beat.at(first_bar, 0) + std::size_t(first * cell_steps) * step, gate);
    });
}

// A per-bar pattern of chord tones in 16ths, repeated over every bar of the progression.
void chord_line(band& b, const part& to, const instrument& voice, const std::vector<chord>& chords,
                std::string_view bar_cells, int floor, double legato) {
    const std::size_t step = b.beat.step_frames();
    for (int bar = 0; bar < b.beat.bars(); ++bar) {
        const chord& c = chords[std::size_t(bar) % chords.size()];
        each_note(bar_cells, [&](std::string_view cell) { return chord_tone(c, cell, floor); },
                  [&](int pitch, int first, int length) {
                      const auto gate = std::size_t(double(length) * double(step) * legato);
                      note(b, to, voice, pitch, b.beat.at(bar, first), gate);
                  });
    }
}

// The chord of each bar swelling in on its first and third beats, every tone its own voice.
void pad(band& b, const part& to, const instrument& voice, const std::vector<chord>& chords, int floor) {
    const std::size_t gate = 7 * b.beat.step_frames();
    for (int bar = 0; bar < b.beat.bars(); ++bar) {
        const chord& c = chords[std::size_t(bar) % chords.size()];
        for (int half : {0, 8})
            for (std::string_view cell : {"R", "3", "5"})
                note(b, to, voice, chord_tone(c, cell, floor), b.beat.at(bar, half), gate);
    }
}

// Drum hits from a 16-step bar: 'x' a hit, 'X' accented, 'o' a ghost, anything else silent.
void drum_bar(band& b, const part& to, const std::vector<float>& sound, int bar, std::string_view steps) {
    for (int s = 0; s < 16 && s < int(steps.size()); ++s) {
        const char c = steps[std::size_t(s)];
        const float velocity = c == 'X' ? 1.0f : c == 'x' ? 0.8f : c == 'o' ? 0.4f : 0.0f;
        if (velocity > 0.0f) b.mix.add(sound, b.beat.at(bar, s), to.gain * velocity, to.pan);
    }
}

// Every bar gets `groove`, except the last of each phrase of `phrase` bars, which gets `fill`.
void drums(band& b, const part& to, const std::vector<float>& sound, std::string_view groove, std::string_view fill,
           int phrase) {
    for (int bar = 0; bar < b.beat.bars(); ++bar)
        drum_bar(b, to, sound, bar, bar % phrase == phrase - 1 ? fill : groove);
}

engine::pcm_clip finish(band& b, float drive) {
    b.notes.render_into(b.mix);
    return b.mix.master(drive, -6.0);
}

// --- The kit, shared by every loop ---

struct kit {
    std::vector<float> kick, snare, rim, hat, open_hat, crash;
};

const kit& drum_kit() {
    // Never destroyed: a loop still being made in the background at exit may be reading it.
    static const kit& k = *new kit{
        one_shot({
            {.shape = wave::sine, .gate = 0.02, .from_hz = 150, .to_hz = 45, .glide = 0.06,
             .env = {.attack = 0.001, .decay = 0.09, .sustain = 0.0, .release = 0.03}, .gain = 1.0},
            {.shape = wave::noise, .gate = 0.003, .from_hz = hiss_hz, .env = {.attack = 0.0005, .decay = 0.003, .sustain = 0.0},
             .gain = 0.25, .cutoff = 3000},
        }),
        one_shot({
            {.shape = wave::noise, .gate = 0.02, .from_hz = hiss_hz, .env = {.attack = 0.001, .decay = 0.05, .sustain = 0.0},
             .gain = 0.7, .filter = svf::mode::band, .cutoff = 1800, .resonance = 0.3, .seed = 90},
            {.shape = wave::noise, .gate = 0.02, .from_hz = hiss_hz, .env = {.attack = 0.001, .decay = 0.03, .sustain = 0.0},
             .gain = 0.3, .filter = svf::mode::high, .cutoff = 4000, .seed = 91},
            {.shape = wave::sine, .gate = 0.02, .from_hz = 200, .to_hz = 160,
             .env = {.attack = 0.001, .decay = 0.04, .sustain = 0.0}, .gain = 0.6},
        }),
        one_shot({
            {.shape = wave::noise, .gate = 0.01, .from_hz = hiss_hz, .env = {.attack = 0.0005, .decay = 0.012, .sustain = 0.0},
             .gain = 0.5, .filter = svf::mode::band, .cutoff = 2500, .resonance = 0.6, .seed = 92},
            {.shape = wave::triangle, .gate = 0.01, .from_hz = 520, .env = {.attack = 0.0005, .decay = 0.015, .sustain = 0.0},
             .gain = 0.4},
        }),
        one_shot({{.shape = wave::noise, .gate = 0.01, .from_hz = hiss_hz,
                   .env = {.attack = 0.0005, .decay = 0.012, .sustain = 0.0}, .gain = 0.5,
                   .filter = svf::mode::high, .cutoff = 7000, .seed = 93}}),
        one_shot({{.shape = wave::noise, .gate = 0.05, .from_hz = hiss_hz,
                   .env = {.attack = 0.001, .decay = 0.06, .sustain = 0.0}, .gain = 0.4,
                   .filter = svf::mode::high, .cutoff = 6000, .seed = 94}}),
        one_shot({
            {.shape = wave::noise, .gate = 0.3, .from_hz = hiss_hz, .env = {.attack = 0.001, .decay = 0.25, .sustain = 0.0},
             .gain = 0.5, .filter = svf::mode::high, .cutoff = 4500, .seed = 95},
            {.shape = wave::noise, .gate = 0.3, .from_hz = 9000, .env = {.attack = 0.001, .decay = 0.12, .sustain = 0.0},
             .gain = 0.25, .filter = svf::mode::band, .cutoff = 3200, .resonance = 0.3, .seed = 96},
        }),
    };
    return k;
}

// --- Menu: relaxed and friendly, C major ---

constexpr double menu_bpm = 98;
constexpr int menu_bars = 8;

engine::pcm_clip menu() {
    band b(menu_bpm, menu_bars);
    const auto chords = progression("C Em F G C Am Dm G");
    const instrument flute{.shape = wave::pulse, .duty = 0.5, .detune_cents = 7,
                           .env = {.attack = 0.02, .decay = 0.3, .sustain = 0.7, .release = 0.08},
                           .vibrato = 0.2, .vibrato_hz = 5.0, .vibrato_delay = 0.2, .cutoff = 1800, .gain = 1.0};
    melody(b, {1.0f, -0.15f, true}, flute,
           "E5 - - D5 C5 - G4 - | G4 - B4 - E5 - D5 - | C5 - - A4 F4 - A4 C5 | D5 - - - B4 - - . |"
           "E5 - - D5 C5 - G4 - | A4 - C5 - E5 - - . | F5 - E5 D5 A4 - D5 - | B4 - - C5 D5 - - - ",
           2, 0.9);

    const instrument pluck{.shape = wave::triangle,
                           .env = {.attack = 0.002, .decay = 0.12, .sustain = 0.0, .release = 0.05}, .gain = 0.8};
    chord_line(b, {0.45f, 0.45f}, pluck, chords, "R . 5 . R' . 5 . 3 . 5 . R' . 5 .", 55, 1.0);
    const instrument warm{.shape = wave::saw,
                          .env = {.attack = 0.25, .decay = 1.0, .sustain = 0.8, .release = 0.12}, .cutoff = 900,
                          .gain = 0.3};
    pad(b, {0.45f, -0.5f}, warm, chords, 55);

    const instrument bass{.shape = wave::triangle,
                          .env = {.attack = 0.005, .decay = 0.4, .sustain = 0.6, .release = 0.04}, .gain = 1.0};
    chord_line(b, {0.9f, 0.0f}, bass, chords, "R - - - - - 5 - R' - - - 5 - - - ", 36, 0.85);

    const kit& k = drum_kit();
    drums(b, {0.8f, 0.0f}, k.kick, "X.......x.....x.", "X.......x.......", 8);
    drums(b, {0.35f, 0.1f}, k.rim, "....x.......x...", "....x.......x.xx", 8);
    drums(b, {0.35f, 0.4f}, k.hat, "o.x.o.x.o.x.o.x.", "o.x.o.x.o.x.oxxx", 8);
    return finish(b, 1.2f);
}

// --- Match and special: the same band, the same chords ---

const instrument lead_voice{.shape = wave::pulse, .duty = 0.25, .detune_cents = 6,
                            .env = {.attack = 0.005, .decay = 0.15, .sustain = 0.7, .release = 0.05},
                            .vibrato = 0.15, .vibrato_hz = 5.5, .vibrato_delay = 0.15, .cutoff = 5000,
                            .gain = 1.0};
// Doubles the lead an octave down where a tune wants to lift.
const instrument double_voice{.shape = wave::triangle,
                              .env = {.attack = 0.005, .decay = 0.2, .sustain = 0.7, .release = 0.05}, .gain = 1.0};
const instrument arp_voice{.shape = wave::pulse, .duty = 0.125,
                           .env = {.attack = 0.001, .decay = 0.06, .sustain = 0.2, .release = 0.03},
                           .cutoff = 4000, .gain = 0.7};
const instrument bass_voice{.shape = wave::pulse, .duty = 0.5,
                            .env = {.attack = 0.003, .decay = 0.1, .sustain = 0.6, .release = 0.03},
                            .cutoff = 700, .gain = 1.0};

// Where each part of the match and special band sits.
constexpr part lead_part{0.9f, -0.15f, true}, double_part{0.35f, -0.4f}, arp_part{0.4f, 0.5f},
    bass_part{0.7f, 0.0f}, kick_part{0.9f, 0.0f}, snare_part{0.55f, 0.05f}, hat_part{0.4f, 0.45f},
    crash_part{0.4f, -0.3f};

// Driving and bright: G major, verse on I-V-vi-IV, chorus on vi-IV-I-V.
constexpr double match_bpm = 135;
constexpr int match_bars = 16;

engine::pcm_clip match() {
    band b(match_bpm, match_bars);
    const auto chords = progression("G D Em C G D Em C Em C G D Em C G D");
    constexpr std::string_view verse =
        "G5 - D5 G5 . A5 B5 - | A5 - F#5 D5 . E5 F#5 - | G5 - E5 B4 . D5 E5 - | E5 - G5 E5 C5 - D5 - |"
        "G5 - D5 G5 . A5 B5 - | D6 - C6 B5 A5 - F#5 - | G5 - F#5 E5 B5 - G5 - | E5 - F#5 - G5 - A5 - ";
    constexpr std::string_view chorus =
        "B5 - - A5 G5 - E5 - | E5 - - D5 C5 - G4 - | D5 - - G5 B5 - A5 G5 | A5 - - - F#5 - D5 - |"
        "B5 - - A5 G5 - E5 - | E6 - D6 C6 G5 - E5 - | D6 - B5 G5 B5 - D6 - | A5 - F#5 A5 D6 - C6 A5";
    melody(b, lead_part, lead_voice, verse, 2, 0.85);
    melody(b, lead_part, lead_voice, chorus, 2, 0.85, 8);
    melody(b, double_part, double_voice, chorus, 2, 0.85, 8, -12);  // the chorus lifts: an octave below
    chord_line(b, arp_part, arp_voice, chords, "R 5 R' 5 3' 5 R' 5 R 5 R' 5 3' R' 5 3", 55, 0.7);
    chord_line(b, bass_part, bass_voice, chords, "R - R - R' - R - R - R - R' - 5 - ", 36, 0.7);

    const kit& k = drum_kit();
    drums(b, kick_part, k.kick, "X.....x.x.......", "X.....x.x...x.x.", 4);
    drums(b, snare_part, k.snare, "....X.......X...", "....X.......XoXX", 4);
    drums(b, hat_part, k.hat, "x.xox.x.x.xox.x.", "x.xox.x.x.x.....", 4);
    drum_bar(b, hat_part, k.open_hat, 15, "..........x.....");
    for (int bar : {0, 8}) drum_bar(b, crash_part, k.crash, bar, "X");
    return finish(b, 1.4f);
}

// Urgent: E minor (the match key's relative minor), faster, with a harmonic-minor turn.
constexpr double special_bpm = 150;
constexpr int special_bars = 16;

engine::pcm_clip special() {
    band b(special_bpm, special_bars);
    const auto chords = progression("Em C D B7");
    constexpr std::string_view low =
        "E5 - B4 E5 . F#5 G5 - | G5 - E5 C5 . D5 E5 - | A5 - F#5 D5 . E5 F#5 - | B5 - A5 F#5 D#5 - B4 - |"
        "E5 - B4 E5 . F#5 G5 - | C6 - B5 G5 E5 - G5 - | A5 - F#5 D5 A5 - F#5 - | F#5 - D#5 F#5 B5 - - - ";
    constexpr std::string_view high =
        "G5 - - F#5 E5 - B4 - | E5 - - G5 C6 - B5 - | A5 - - F#5 D5 - F#5 A5 | B5 - A5 - F#5 - D#5 - |"
        "E6 - D6 B5 G5 - E5 - | G5 - E5 G5 C6 - B5 - | A5 - F#5 A5 D6 - A5 - | B5 - - A5 F#5 - D#5 - ";
    melody(b, lead_part, lead_voice, low, 2, 0.85);
    melody(b, lead_part, lead_voice, high, 2, 0.85, 8);
    melody(b, double_part, double_voice, high, 2, 0.85, 8, -12);
    chord_line(b, arp_part, arp_voice, chords, "R 3 5 R' 5 3 R 3 5 R' 3' R' 5 3 5 R'", 52, 0.7);
    chord_line(b, bass_part, bass_voice, chords, "R - R' - R - R' - R - R' - 5 - R' - ", 36, 0.7);

    const kit& k = drum_kit();
    drums(b, kick_part, k.kick, "X...x...X...x...", "X...x...X...x.x.", 4);
    drums(b, snare_part, k.snare, "....X.......X...", "....X...X.xoXXXX", 4);
    drums(b, hat_part, k.hat, "xoxoxoxoxoxoxoxo", "xoxoxoxoxoxo....", 4);
    for (int bar = 3; bar < special_bars; bar += 4) drum_bar(b, hat_part, k.open_hat, bar, "............x...");
    for (int bar : {0, 8}) drum_bar(b, crash_part, k.crash, bar, "X");
    return finish(b, 1.4f);
}

loop_timing timing(double bpm, int bars) {
    const grid g(bpm, bars);
    return {g.bpm(), 4, bars, double(g.frames()) / rate};
}

}  // namespace

const std::vector<music_recipe>& music_recipes() {
    static const std::vector<music_recipe> recipes{
        {"music_menu", timing(menu_bpm, menu_bars), menu},
        {"music_match", timing(match_bpm, match_bars), match},
        {"music_special", timing(special_bpm, special_bars), special},
    };
    return recipes;
}

// clang-format on
}  // namespace content::sound
