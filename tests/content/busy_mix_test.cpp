// The busiest moment of a match: the match music, every block of a full floor breaking, a bomb
// going off and five coins picked up in the same instant stay under full scale, and no peak of
// it is held flat.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "content/audio/sound.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/limiter.hpp"
#include "engine/core/scene.hpp"

namespace {

using namespace engine;

// Every channel the mixer has: the music and fifteen effects.
struct voice {
    const char* clip;
    int copies;
};
const voice busiest[] = {{"cube_over", 7}, {"gold_die", 2}, {"bomb", 1}, {"coin", 5}};

// The moment mixed as the mixer does it: each channel's samples scaled to its volume share with
// the mixer's integer arithmetic and added into a saturating 16-bit sum, then the limiter.
std::vector<std::int16_t> mix_offline(int frames) {
    std::vector<int> sum(std::size_t(frames) * 2, 0);
    auto add = [&](const pcm_clip& c, float level) {
        const int volume = int(std::lround(level * float(128 >> audio::mix_headroom_shift)));
        for (int f = 0; f < frames; ++f) {
            const std::size_t at = std::size_t(f) % (c.samples.size() / std::size_t(c.channels));
            for (int side = 0; side < 2; ++side) {
                const int s = c.samples[at * std::size_t(c.channels) + std::size_t(c.channels == 2 ? side : 0)];
                int& d = sum[std::size_t(f) * 2 + std::size_t(side)];
                d = std::clamp(d + s * volume / 128, -32768, 32767);
            }
        }
    };
    add(content::sound::clip("music_match"), 1.f);
    for (const auto& v : busiest) {
        const auto& c = content::sound::clip(v.clip);
        std::vector<std::int16_t> padded(c.samples);
        padded.resize(std::size_t(frames) * std::size_t(c.channels), 0);  // a one-shot, not a loop
        pcm_clip once = c;
        once.samples = padded;
        for (int k = 1; k <= v.copies; ++k) add(once, audio::crowd_weight(k));
    }
    audio::limiter lim;
    std::vector<std::int16_t> out(sum.size());
    for (std::size_t f = 0; f + 1 < sum.size(); f += 2)
        lim.process(sum[f] << audio::mix_headroom_shift, sum[f + 1] << audio::mix_headroom_shift, out[f], out[f + 1]);
    return out;
}

TEST(BusyMix, EveryBlockBreakingWithABombCoinsAndMusicIsShapedNotFlattened) {
    const auto out = mix_offline(44100);
    int peak = 0;
    for (auto s : out) peak = std::max(peak, std::abs(int(s)));
    EXPECT_LT(peak, 32767) << "the mix reached full scale";
    EXPECT_LE(peak, audio::limiter::ceiling);
    EXPECT_GT(peak, audio::limiter::ceiling * 3 / 4) << "the moment is loud: the limiter works on it";
    // No two neighbouring samples of a side are equal at the top of the mix: nothing is held flat.
    int flat = 0;
    for (std::size_t i = 2; i < out.size(); ++i)
        if (std::abs(int(out[i])) >= peak * 97 / 100 && out[i] == out[i - 2]) ++flat;
    EXPECT_EQ(flat, 0) << "samples held flat within 3% of the peak " << peak;
}

TEST(BusyMix, TheRealMixerStaysUnderTheCeiling) {
    ASSERT_TRUE(audio::open());
    for (const char* name : {"music_match", "cube_over", "bomb", "coin", "gold_die"})
        audio::add_clip(name, content::sound::clip(name));
    audio::set_postmix_probe(true);
    scene world;
    auto& music = world.create("music").add_component<audio_source>();
    auto& effects = world.create("effects").add_component<audio_source>();
    music.set_clip("music_match");
    music.set_loop(true);
    music.play();
    for (const auto& v : busiest)
        for (int k = 0; k < v.copies; ++k) effects.play_one_shot(v.clip);

    // Wait on mixed frames: a second of sound, the whole of every effect.
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::seconds(60);
    audio::reset_postmix_probe();
    while (audio::read_postmix_probe().frames < 44100 && clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto mixed = audio::read_postmix_probe();
    EXPECT_GE(mixed.frames, 44100u);
    EXPECT_LE(mixed.peak, audio::limiter::ceiling) << "the mix passed the limiter's ceiling";
    EXPECT_GT(mixed.peak, 8000) << "and it was really played";
    audio::close();
}

}  // namespace
