// The busiest moment of a match through the real mixer: the match music, a chain breaking, a bomb
// going off and five coins picked up in the same instant stay under full scale.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "content/audio/sound.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/scene.hpp"

namespace {

using namespace engine;

TEST(BusyMix, ChainBombCoinsAndMusicAtOnceNeverClip) {
    ASSERT_TRUE(audio::open());
    for (const char* name : {"music_match", "cube_over", "cube_rip", "bomb", "coin", "gold_die", "prop_add"})
        audio::add_clip(name, content::sound::clip(name));
    audio::set_postmix_probe(true);
    scene world;
    auto& music = world.create("music").add_component<audio_source>();
    auto& effects = world.create("effects").add_component<audio_source>();
    music.set_clip("music_match");
    music.set_loop(true);
    music.play();
    for (int i = 0; i < 4; ++i) effects.play_one_shot("cube_over");
    effects.play_one_shot("cube_rip");
    effects.play_one_shot("bomb");
    effects.play_one_shot("gold_die");
    for (int i = 0; i < 5; ++i) effects.play_one_shot("coin");
    effects.play_one_shot("prop_add");

    // Wait on mixed frames: a second of sound, the whole of every effect.
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::seconds(60);
    audio::reset_postmix_probe();
    while (audio::read_postmix_probe().frames < 44100 && clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto mixed = audio::read_postmix_probe();
    EXPECT_GE(mixed.frames, 44100u);
    EXPECT_LT(mixed.peak, 32767) << "the mix reached full scale";
    EXPECT_GT(mixed.peak, 8000) << "and it was really played";
    audio::close();
}

}  // namespace
