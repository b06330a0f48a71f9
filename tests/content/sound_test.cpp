/*
 * Measures the finished clips sample by sample, with no audio device, then checks the synthesizer
 * parts by themselves. The two name lists give the expected order of the catalogue and also drive
 * the loops and the parameterised suite, so a name added to them is put through the checks of its
 * kind. Samples are read back through clip() and reduced to a few numbers: peak level, zero
 * crossings per second, mean and RMS. Pitch and loudness are compared as ratios or within
 * tolerances, while timing, caching and repeatability are mostly held to exact equality. The tests
 * share just these constant lists and can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/audio/sound.hpp"
#include "content/audio/synth.hpp"

namespace {

using namespace content::sound;

// Compared with clip_names() element by element, so a new effect has to stand here at the same
// place as in the catalogue.
const std::vector<std::string> effect_names{
    "leap",          "player1_attack", "player2_attack",  "player3_attack", "player4_attack",
    "player4_skill", "player_hurt",    "player_attacked", "player_die",     "cube_down",
    "cube_rip",      "cube_over",      "gold_die",        "coin",           "bomb",
    "bomb_little",   "prop_add",       "prop_mode",       "button_down",    "button",
    "button_error",  "mode_start",     "count_tick",      "count_go",       "new_best",
    "unlock",        "focus",          "pause_on",        "pause_off",      "tip",
};
// The order carries meaning: the tempo test walks this list and wants each bpm above the one
// before.
const std::vector<std::string> music_names{"music_menu", "music_match", "music_special"};

// Both channels of a stereo clip count towards the one peak. An empty clip gives 0, which dbfs()
// would turn into minus infinity.
int peak_of(const engine::pcm_clip& c) {
    int peak = 0;
    for (auto s : c.samples) peak = std::max(peak, std::abs(int(s)));
    return peak;
}

// Full scale, 32767, is 0 dB and half of it about -6. A peak of 23197 reads as -3, the target for
// effects.
double dbfs(int level) { return 20.0 * std::log10(double(level) / 32767.0); }

// Zero crossings per second over [from, to) seconds: follows the pitch of a tonal sound.
double crossing_rate(const engine::pcm_clip& c, double from, double to) {
    // The indices count samples, not frames, so this fits mono clips, which the effects are. Keep
    // the window inside the clip: the loop stops at the last sample, but the count is still
    // divided by the whole window, so an overhang lowers the rate.
    const auto a = std::size_t(from * c.sample_rate), b = std::size_t(to * c.sample_rate);
    int crossings = 0;
    for (std::size_t i = a + 1; i < b && i < c.samples.size(); ++i)
        if ((c.samples[i - 1] < 0) != (c.samples[i] < 0)) ++crossings;
    // Dividing by the window makes windows of different lengths comparable. Both directions count,
    // so a 441 Hz sine gives about 882.
    return crossings / (to - from);
}

// --- The catalogue as a whole ---

TEST(SoundCatalogue, ListsEveryEffectThenEveryLoopInAStableOrder) {
    std::vector<std::string> expected = effect_names;
    expected.insert(expected.end(), music_names.begin(), music_names.end());
    EXPECT_EQ(clip_names(), expected);
    for (const auto& name : effect_names) {
        EXPECT_TRUE(has_clip(name)) << name;
        EXPECT_FALSE(is_music(name)) << name;
    }
    for (const auto& name : music_names) {
        EXPECT_TRUE(has_clip(name)) << name;
        EXPECT_TRUE(is_music(name)) << name;
    }
}

TEST(SoundCatalogue, UnknownNamesAreRefusedByName) {
    EXPECT_FALSE(has_clip("laser_of_doom"));
    EXPECT_FALSE(has_clip(""));
    EXPECT_FALSE(is_music("laser_of_doom"));
    try {
        (void)clip("laser_of_doom");
        // Reached only if clip() returns. An exception of another type passes the handler below
        // and fails the test too.
        FAIL() << "expected std::out_of_range";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("laser_of_doom"), std::string::npos) << e.what();
    }
    // A known clip is refused as well when it is an effect: timing exists for music alone.
    EXPECT_THROW((void)music_timing("coin"), std::out_of_range);
}

TEST(SoundCatalogue, SynthesisIsDeterministicAndCached) {
    // Two separate builds must agree in every sample, so nothing random or left over from the
    // first build may leak into the second.
    const auto first = detail::build_all();
    const auto second = detail::build_all();
    // The loop indexes both builds and the name list with one counter, so unequal sizes have to
    // stop the test here.
    ASSERT_EQ(first.size(), clip_names().size());
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        const auto& name = clip_names()[i];
        EXPECT_EQ(first[i].samples, second[i].samples) << name;
        EXPECT_EQ(clip(name).samples, first[i].samples) << name;
        // Equal addresses show that clip() hands out one stored object rather than a fresh copy
        // per call.
        EXPECT_EQ(&clip(name), &clip(name)) << name;
    }
}

// --- Every clip, one by one ---

class EveryClip : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryClip, HasTheFormatLengthAndLoudnessOfItsKind) {
    const auto& name = GetParam();
    const auto& c = clip(name);
    const bool music = is_music(name);
    ASSERT_FALSE(c.samples.empty());
    EXPECT_EQ(c.sample_rate, 44100);  // the mixer's own: nothing converted
    EXPECT_EQ(c.channels, music ? 2 : 1);
    // A remainder would mean a last frame with one side missing.
    EXPECT_EQ(c.samples.size() % std::size_t(c.channels), 0u);
    if (music) {
        EXPECT_GE(c.duration(), 16.0);
        EXPECT_LE(c.duration(), 32.0);
    } else {
        // The two celebrations (a new best, a hero unlocked) ring on; every other effect is short.
        const bool fanfare = name == "new_best" || name == "unlock";
        EXPECT_GE(c.duration(), 0.05);
        EXPECT_LE(c.duration(), fanfare ? 1.6 : 0.8);
    }
    const double peak = dbfs(peak_of(c));
    const double target = music ? -6.0 : -3.0;
    // One decibel either way lets an effect peak between about 20700 and 26000, and music between
    // about 14600 and 18400.
    EXPECT_NEAR(peak, target, 1.0) << "peak " << peak << " dBFS";
}

TEST_P(EveryClip, NeverSitsAtFullScale) {
    const auto& c = clip(GetParam());
    int run = 0, longest = 0;
    for (auto s : c.samples) {
        // A single loud sample is allowed, and so are two in a row; the third fails. With 32000,
        // 32100, 31000 the run goes 1, 2, 0. In music the neighbours are left and right of a
        // frame, so the run spans both sides.
        run = std::abs(int(s)) >= 32000 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_LT(longest, 3);
}

TEST_P(EveryClip, HasNoOffset) {
    // A constant offset would thump when the clip starts and waste headroom.
    const auto& c = clip(GetParam());
    // Summed in double because a long loop can outgrow an int: 32 seconds of stereo is over 2.8
    // million samples.
    double sum = 0.0;
    for (auto s : c.samples) sum += s;
    EXPECT_LT(std::abs(sum / double(c.samples.size())), 0.01 * peak_of(c));
}

// GoogleTest wants plain alphanumeric test names, so "player1_attack" becomes "player1attack". Two
// clips that differ only in underscores would collide here.
std::string readable(const ::testing::TestParamInfo<std::string>& info) {
    std::string out;
    for (char ch : info.param)
        if (ch != '_') out += ch;
    return out;
}

std::vector<std::string> all_clip_names() {
    std::vector<std::string> all = effect_names;
    all.insert(all.end(), music_names.begin(), music_names.end());
    return all;
}

// Runs each of the three tests above once per name: 33 clips make 99 tests.
INSTANTIATE_TEST_SUITE_P(SoundCatalogue, EveryClip, ::testing::ValuesIn(all_clip_names()), readable);

// --- Effects ---

TEST(SoundEffects, EveryEffectStartsAndEndsSilent) {
    for (const auto& name : effect_names) {
        const auto& s = clip(name).samples;
        const int peak = peak_of(clip(name));
        // Also guards the unsigned subtraction s.size() - 44 below, which would wrap round on a
        // shorter clip.
        ASSERT_GT(s.size(), 220u) << name;
        EXPECT_LE(std::abs(int(s.front())), 100) << name;
        EXPECT_LE(std::abs(int(s.back())), 100) << name;
        // The opening samples ramp up rather than jump: no click at the start.
        for (std::size_t i = 0; i < 3; ++i) EXPECT_LT(std::abs(int(s[i])), peak / 10) << name << " sample " << i;
        // The last two milliseconds are a whisper of the peak.
        double tail = 0.0;
        for (std::size_t i = s.size() - 44; i < s.size(); ++i) tail = std::max(tail, double(std::abs(int(s[i]))));
        EXPECT_LT(tail, 0.05 * peak) << name;
    }
}

TEST(SoundEffects, PitchMovesTheWayTheEventDoes) {
    struct sweep {
        const char* name;
        double early_from, early_to, late_from, late_to;
        bool rises;
    };
    const sweep sweeps[] = {
        {"leap", 0.0, 0.03, 0.08, 0.11, true},  // a jump chirps up
        {"prop_add", 0.0, 0.05, 0.2, 0.25, true},  // the pick-up arpeggio climbs
        {"player_die", 0.0, 0.1, 0.45, 0.6, false},  // the death tune falls
        {"player1_attack", 0.0, 0.03, 0.07, 0.1, false},  // the zap dives
    };
    for (const auto& s : sweeps) {
        const auto& c = clip(s.name);
        // The factor 1.5 asks for a clear move, not a wobble: from an early rate of 600, a rising
        // sound must pass 900 and a falling one must drop below 400.
        const double early = crossing_rate(c, s.early_from, s.early_to);
        const double late = crossing_rate(c, s.late_from, s.late_to);
        if (s.rises) {
            EXPECT_GT(late, 1.5 * early) << s.name;
        } else {
            EXPECT_LT(late, early / 1.5) << s.name;
        }
    }
}

TEST(SoundEffects, ThudsAreDarkAndChimesAreBright) {
    const double thud = crossing_rate(clip("cube_down"), 0.0, 0.1);
    const double punch = crossing_rate(clip("player3_attack"), 0.02, 0.12);
    const double boom = crossing_rate(clip("bomb"), 0.2, 0.5);
    for (const char* bright : {"coin", "gold_die", "count_go"}) {
        const double chime = crossing_rate(clip(bright), 0.0, 0.1);
        EXPECT_GT(chime, 3.0 * thud) << bright;
        EXPECT_GT(chime, 3.0 * punch) << bright;
        EXPECT_GT(chime, 3.0 * boom) << bright;
    }
}

// --- Music ---

TEST(SoundMusic, EachLoopIsAWholeNumberOfBarsAtItsTempo) {
    double previous_bpm = 0.0;
    for (const auto& name : music_names) {  // menu, match, special: each more urgent than the last
        const auto& c = clip(name);
        const auto t = music_timing(name);
        const double frames = double(c.samples.size() / 2);
        // Frames over rate give seconds, and bpm over 60 gives beats per second. At 120 bpm,
        // 705600 frames at 44100 are 16 seconds, so 32 beats.
        const double beats = frames * t.bpm / (60.0 * c.sample_rate);
        // One frame at 100 bpm is about 0.00004 beats, so this tolerance catches a loop that is a
        // single frame too long or short.
        EXPECT_NEAR(beats, t.beats(), 1e-6) << name;
        // Known before the loop is made, for the mixer to play it by from the first frame on.
        EXPECT_EQ(length(name), c.duration()) << name;
        EXPECT_EQ(t.seconds, c.duration()) << name;
        EXPECT_EQ(t.beats_per_bar, 4) << name;
        EXPECT_GT(t.bpm, previous_bpm) << name;
        previous_bpm = t.bpm;
    }
    EXPECT_NEAR(music_timing("music_menu").bpm, 100.0, 5.0);
    EXPECT_NEAR(music_timing("music_match").bpm, 130.0, 8.0);
    EXPECT_NEAR(music_timing("music_special").bpm, 150.0, 5.0);
}

TEST(SoundMusic, EachLoopSeamIsAsSmoothAsItsInside) {
    for (const auto& name : music_names) {
        const auto& c = clip(name);
        const std::size_t frames = c.samples.size() / 2;
        for (int ch = 0; ch < 2; ++ch) {
            auto at = [&](std::size_t i) { return int(c.samples[2 * (i % frames) + std::size_t(ch)]); };
            int widest = 0;  // the largest step between neighbours near the seam, seam excluded
            // Stops one pair early, so the step from the last frame to the first stays out of the
            // measure it is judged by. Starting at frames - 512 needs a loop of at least 512
            // frames.
            for (std::size_t i = frames - 512; i + 1 < frames; ++i)
                widest = std::max(widest, std::abs(at(i + 1) - at(i)));
            for (std::size_t i = 0; i < 512; ++i) widest = std::max(widest, std::abs(at(i + 1) - at(i)));
            EXPECT_LE(std::abs(at(0) - at(frames - 1)), widest) << name << " channel " << ch;
        }
    }
}

TEST(SoundMusic, LoopsPlayOnToTheirLastBeatWithoutFading) {
    for (const auto& name : music_names) {
        const auto& c = clip(name);
        const auto rms = [&](std::size_t from, std::size_t count) {
            double sum = 0.0;
            for (std::size_t i = from; i < from + count; ++i) sum += double(c.samples[i]) * c.samples[i];
            return std::sqrt(sum / double(count));
        };
        // Cut to whole frames first and doubled after, so the count stays even and the last beat
        // starts on a left sample.
        const std::size_t beat = std::size_t(60.0 / music_timing(name).bpm * c.sample_rate) * 2;
        const double whole = rms(0, c.samples.size());
        const double last_beat = rms(c.samples.size() - beat, beat);
        EXPECT_GT(last_beat, 0.3 * whole) << name;
    }
}

// --- The synthesizer underneath ---

TEST(SynthToolkit, ReadsNotesAndChords) {
    using content::sound::synth::parse_chord;
    using content::sound::synth::parse_note;
    // An accidental may cross the octave line while the number stays with its letter: Cb4 is 59,
    // just under C4, and B#3 is 60, the same key as C4. Text that can't be read gives -1,
    // including a note with no octave or with trailing characters.
    const std::pair<const char*, int> notes[] = {
        {"A4", 69}, {"C4", 60}, {"C#4", 61}, {"Bb3", 58}, {"Cb4", 59}, {"B#3", 60},
        {"G2", 43}, {"", -1},   {"H4", -1},  {"C", -1},   {"C4x", -1},
    };
    for (const auto& [text, midi] : notes) EXPECT_EQ(parse_note(text), midi) << text;

    // Reused from chord to chord on purpose: parse_chord must replace the old intervals, not
    // append to them. Roots stay within 0 to 11, so Cb wraps to 11.
    int root = -1;
    std::vector<int> intervals;
    ASSERT_TRUE(parse_chord("Em", root, intervals));
    EXPECT_EQ(root, 4);
    EXPECT_EQ(intervals, (std::vector<int>{0, 3, 7}));
    ASSERT_TRUE(parse_chord("B7", root, intervals));
    EXPECT_EQ(root, 11);
    EXPECT_EQ(intervals, (std::vector<int>{0, 4, 7, 10}));
    ASSERT_TRUE(parse_chord("Cb", root, intervals));
    EXPECT_EQ(root, 11);
    EXPECT_FALSE(parse_chord("Xm", root, intervals));
    EXPECT_FALSE(parse_chord("Cwhat", root, intervals));
}

TEST(SynthToolkit, OscillatorsHitTheirPitchWithoutOffsetOrJump) {
    using namespace content::sound::synth;
    struct shape {
        wave w;
        float duty;
    };
    const shape shapes[] = {{wave::sine, 0.5f},  {wave::triangle, 0.5f}, {wave::saw, 0.5f},
                            {wave::pulse, 0.5f}, {wave::pulse, 0.25f},   {wave::pulse, 0.125f}};
    for (const auto& [w, duty] : shapes) {
        for (double hz : {110.0, 441.0, 1760.0}) {
            oscillator osc(w);
            const int n = rate;  // one second
            std::vector<float> x(static_cast<std::size_t>(n));
            for (auto& v : x) v = osc.next(hz, duty);
            double sum = 0.0;
            int rising = 0;
            float peak = 0.0f;
            for (int i = 0; i < n; ++i) {
                sum += x[std::size_t(i)];
                peak = std::max(peak, std::abs(x[std::size_t(i)]));
                // Counts upward crossings only, unlike crossing_rate(), so one second of sound
                // gives the frequency itself.
                if (i > 0 && x[std::size_t(i) - 1] < 0.0f && x[std::size_t(i)] >= 0.0f) ++rising;
            }
            const auto label = ::testing::Message() << "wave " << int(w) << " duty " << duty << " at " << hz << " Hz";
            EXPECT_NEAR(rising, hz, 2.0) << label;  // one upward crossing per cycle
            // A pulse swinging between -1 and 1 at duty 0.125 would average -0.75, so narrow
            // pulses pass only if that offset is taken out. Centred that way, such a pulse peaks
            // at 1.75, which is why the peak limit is 2.
            EXPECT_LT(std::abs(sum / n), 0.01) << label;
            EXPECT_LT(peak, 2.0f) << label;
            if (w != wave::pulse) {
                EXPECT_LT(std::abs(x[0]), 0.05f) << label;  // starts at a zero crossing
            }
        }
    }
}

TEST(SynthToolkit, EnvelopeRisesHoldsAndReleases) {
    using namespace content::sound::synth;
    envelope env({.attack = 0.01, .decay = 0.02, .sustain = 0.5, .release = 0.02}, 0.2);
    std::vector<float> level;
    while (!env.finished() && level.size() < std::size_t(rate)) level.push_back(env.next());
    const auto at = [&](double seconds) { return level[std::size_t(seconds * rate)]; };
    EXPECT_LT(at(0.002), 0.3f);
    // Read just after the 0.01 second attack ends, before the decay has gone far.
    EXPECT_NEAR(at(0.0101), 1.0f, 0.02f);
    EXPECT_NEAR(at(0.19), 0.5f, 0.01f);  // decayed to the sustain level and held
    EXPECT_LT(at(0.23), 0.5f * 0.3f);  // past the gate, falling away
    EXPECT_LT(level.size(), std::size_t(0.4 * rate)) << "the release should end the envelope";
    EXPECT_GT(level.size(), std::size_t(0.2 * rate));
}

TEST(SynthToolkit, PatternsHoldRestAndIgnoreBarLines) {
    struct played {
        int pitch, first, length;
        bool operator==(const played&) const = default;
    };
    std::vector<played> notes;
    content::sound::synth::each_note("C4 - - . | E4 G4 - |.", content::sound::synth::parse_note,
                                     [&](int p, int f, int l) {
                                         notes.push_back({p, f, l});
                                     });
    // Bar lines take no step: C4 fills steps 0 to 2, the dot rests on 3, E4 is step 4, G4 holds 5
    // and 6, and the last dot is 7.
    EXPECT_EQ(notes, (std::vector<played>{{60, 0, 3}, {64, 4, 1}, {67, 5, 2}}));
    EXPECT_THROW(content::sound::synth::each_note("C4 Q9", content::sound::synth::parse_note, [](int, int, int) {}),
                 std::invalid_argument);
}

TEST(SynthToolkit, LoopTracksWrapTailsToTheStart) {
    using namespace content::sound::synth;
    track t(1000);
    // Covers 900 to 1199 on a track of 1000, so the last 200 samples land on 0 to 199.
    t.add(std::vector<float>(300, 1.0f), 900);
    EXPECT_EQ(t.data[899], 0.0f);
    EXPECT_EQ(t.data[900], 1.0f);
    EXPECT_EQ(t.data[999], 1.0f);
    EXPECT_EQ(t.data[0], 1.0f);
    EXPECT_EQ(t.data[199], 1.0f);
    EXPECT_EQ(t.data[200], 0.0f);

    // A long note started near the end rings on at the start, just as it would anywhere else.
    const instrument voice{.shape = wave::triangle,
                           .env = {.attack = 0.001, .decay = 1.0, .sustain = 1.0, .release = 0.01}};
    const auto sound = render_note(voice, 69, 2000, 1.0f, 4000);
    ASSERT_GT(sound.size(), 2000u);
    stereo_loop once(4000);
    note_batch notes;
    notes.play(voice, 69, 3500, 2000, 1.0f, 1.0f, -1.0f);  // hard left
    notes.render_into(once);
    // Hard left is expected at a gain of sqrt(2) with nothing on the right, the same total power
    // as a gain of 1 on both sides.
    for (std::size_t i = 0; i < sound.size(); ++i)
        ASSERT_NEAR(once.left.data[(3500 + i) % 4000], sound[i] * std::sqrt(2.0f), 1e-5f) << i;
    for (float x : once.right.data) ASSERT_NEAR(x, 0.0f, 1e-6f);

    // The same note played twice is rendered once but heard twice.
    stereo_loop twice(4000);
    // The batch is used again after its first rendering. The factor of exactly 2 below also proves
    // that render_into() emptied it; a leftover note would make it 3.
    notes.play(voice, 69, 3500, 2000, 1.0f, 1.0f, -1.0f);
    notes.play(voice, 69, 3500, 2000, 1.0f, 1.0f, -1.0f);
    notes.render_into(twice);
    for (std::size_t i = 0; i < 4000; ++i) ASSERT_NEAR(twice.left.data[i], 2.0f * once.left.data[i], 1e-5f) << i;
}

TEST(SynthToolkit, GridKeepsWholeFramesPerStep) {
    using content::sound::synth::grid;
    for (double bpm : {98.0, 100.0, 130.0, 135.0, 150.0}) {
        const grid g(bpm, 8);
        EXPECT_EQ(g.frames(), g.step_frames() * 16 * 8) << bpm;
        // Whole frames per step bend the tempo a little. At 44100 frames a second and four steps a
        // beat, 130 bpm wants 5088.46 frames; 5088 gives about 130.012 bpm.
        EXPECT_NEAR(g.bpm(), bpm, 0.05) << bpm;
        // Sixteen steps to a bar: bar 2, step 3 is 2 * 16 + 3 = 35 steps in, with both counted
        // from zero.
        EXPECT_EQ(g.at(2, 3), g.step_frames() * 35) << bpm;
    }
}

}  // namespace
