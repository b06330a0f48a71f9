// The mixer with a real driver (dummy: it plays in real time): what the sources do is really
// mixed, as the post-mix probe shows, and a failing open ends in silence, not in a crash.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/audio/audio.hpp"
#include "engine/audio/limiter.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"

namespace {

using namespace engine;

// One constant level in stereo at the mixer's rate, so nothing is resampled or remixed: the
// mixed peak is exactly level x volume.
pcm_clip flat_clip(std::int16_t level, double seconds) {
    pcm_clip c;
    c.sample_rate = 44100;
    c.channels = 2;
    c.samples.assign(std::size_t(seconds * c.sample_rate) * 2, level);
    return c;
}

// Waits until the mixer has finished `frames` more frames, all mixed after this call, and
// returns what they held. The buffer in flight when the call starts may have been mixed before
// the change under test, so it is waited out and thrown away first. Only counts of mixed frames
// end the wait; the long deadline only turns a mixer that stopped into a failure, not a hang.
audio::probe_reading mix_for(std::uint64_t frames = 1024) {
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::seconds(60);
    const auto wait_for = [&](std::uint64_t n) {
        while (audio::read_postmix_probe().frames < n && clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    audio::reset_postmix_probe();
    wait_for(1);
    audio::reset_postmix_probe();
    wait_for(frames);
    const auto reading = audio::read_postmix_probe();
    EXPECT_GE(reading.frames, frames) << "the mixer stopped mixing";
    return reading;
}

class AudioMixing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(audio::open());
        audio::set_postmix_probe(true);
        audio::add_clip("music", flat_clip(8000, 1.0));
        audio::add_clip("blip", flat_clip(4000, 0.5));
        music.set_clip("music");
        music.set_loop(true);
    }
    void TearDown() override { audio::close(); }

    scene world;
    audio_source& music = world.create("music").add_component<audio_source>();
    audio_source& effects = world.create("effects").add_component<audio_source>();
};

TEST_F(AudioMixing, PlayingSourceIsMixedAndStopSilencesIt) {
    EXPECT_EQ(mix_for().peak, 0);
    music.play();
    EXPECT_TRUE(music.is_playing());
    EXPECT_EQ(mix_for().peak, 8000);
    EXPECT_EQ(audio::mixer_channels_playing(), 1);

    music.stop();
    EXPECT_FALSE(music.is_playing());
    EXPECT_EQ(mix_for().peak, 0);
    EXPECT_EQ(audio::mixer_channels_playing(), 0);
}

TEST_F(AudioMixing, VolumeAndMuteApplyAtOnce) {
    music.play();
    const struct {
        float volume;
        bool mute;
        int peak;
    } cases[] = {{1, false, 8000}, {0.5f, false, 4000}, {0.25f, false, 2000},
                 {0.5f, true, 0},  {0.5f, false, 4000}, {0, false, 0}};
    for (const auto& c : cases) {
        music.set_volume(c.volume);
        music.set_mute(c.mute);
        EXPECT_NEAR(mix_for().peak, c.peak, 1) << "volume " << c.volume << " mute " << c.mute;
        EXPECT_TRUE(music.is_playing());
    }
}

TEST_F(AudioMixing, OneShotsOverlapOnChannelsOfTheirOwn) {
    ASSERT_TRUE(effects.play_one_shot("blip"));
    ASSERT_TRUE(effects.play_one_shot("blip"));
    EXPECT_EQ(effects.one_shots_playing(), 2);
    EXPECT_EQ(audio::mixer_channels_playing(), 2);
    // Both in the mix at once; the second, started on the same frame, at its share of a crowd
    // (two in step sound as loud as two out of step: sqrt(2) times one).
    const double two = 4000 * (1 + audio::crowd_weight(2));
    EXPECT_NEAR(mix_for().peak, two, 150);

    effects.set_volume(0.5f);
    EXPECT_NEAR(mix_for().peak, two / 2, 150);
}

TEST_F(AudioMixing, OneShotsNeverTakeTheMusicChannel) {
    music.play();
    int started = 0;
    while (effects.play_one_shot("blip", 0.f)) ++started;
    EXPECT_EQ(started, audio::channel_count - 1);
    EXPECT_EQ(audio::mixer_channels_playing(), audio::channel_count);
    EXPECT_TRUE(music.is_playing());
    EXPECT_EQ(mix_for().peak, 8000);
}

TEST_F(AudioMixing, GlobalPauseHoldsEverythingWhereItWas) {
    music.play();
    // Heard first: a pause that lands before the mixer's thread has mixed its first buffers (it
    // starts late on a busy machine) can still find the music in one or two of them. The game
    // never pauses that early; what is held here is a pause of sound already playing.
    EXPECT_EQ(mix_for().peak, 8000);
    for (int i = 0; i < 30; ++i) world.tick();
    EXPECT_NEAR(music.position(), 0.5, 1e-6);

    audio::set_paused(true);
    EXPECT_EQ(mix_for().peak, 0);
    ASSERT_TRUE(effects.play_one_shot("blip"));  // waits for the end of the pause
    EXPECT_EQ(mix_for().peak, 0);
    for (int i = 0; i < 30; ++i) world.tick();
    EXPECT_NEAR(music.position(), 0.5, 1e-6);
    EXPECT_TRUE(music.is_playing());
    EXPECT_EQ(effects.one_shots_playing(), 1);

    audio::set_paused(false);
    EXPECT_EQ(mix_for().peak, 12000);
    world.tick();
    EXPECT_NEAR(music.position(), 0.5 + 1.0 / 60, 1e-6);
}

TEST_F(AudioMixing, TheBusiestMixStaysUnderFullScale) {
    // Music and six effects, each near full scale on its own, all at once: summed they would be
    // seven times too loud.
    audio::add_clip("loud", flat_clip(30000, 0.5));
    music.set_clip("loud");
    music.play();
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(effects.play_one_shot("loud"));
    const auto mixed = mix_for(4096);
    EXPECT_LT(mixed.peak, 32767);
    EXPECT_GT(mixed.peak, 26000) << "held near the ceiling, not crushed";
    effects.stop();
    music.stop();
    ASSERT_EQ(mix_for(44100).peak, 0);
    // Once the loud moment is over (a second later) the mix is exact again.
    music.set_clip("music");
    music.play();
    EXPECT_EQ(mix_for(8192).peak, 8000);
}

TEST_F(AudioMixing, MasterVolumeScalesTheWholeMix) {
    music.play();
    ASSERT_TRUE(effects.play_one_shot("blip"));
    audio::set_master_volume(0);
    EXPECT_EQ(mix_for().peak, 0);
    EXPECT_TRUE(music.is_playing());
    EXPECT_FLOAT_EQ(music.volume(), 1);

    audio::set_master_volume(0.5f);
    EXPECT_EQ(mix_for().peak, 6000);
    audio::set_master_volume(3);
    EXPECT_FLOAT_EQ(audio::master_volume(), 1);
}

TEST_F(AudioMixing, ClipsAddedBeforeOpeningAreLoadedWhenItOpens) {
    audio::close();
    audio::add_clip("early", flat_clip(3000, 0.5));
    ASSERT_TRUE(audio::open());
    audio::set_postmix_probe(true);
    effects.set_clip("early");
    effects.play();
    EXPECT_EQ(mix_for().peak, 3000);
}

TEST_F(AudioMixing, MonoClipsAtTheMixersRateAreHeardInBothChannels) {
    pcm_clip mono = flat_clip(3000, 0.5);
    mono.channels = 1;
    mono.samples.resize(mono.samples.size() / 2);
    audio::add_clip("mono", mono);
    effects.set_clip("mono");
    effects.play();
    EXPECT_EQ(mix_for().peak, 3000);
}

// Music whose sound is still being made plays silently by its announced length, and is heard from
// the moment the sound comes; the length the game sees never changes.
TEST_F(AudioMixing, MusicStartedBeforeItsSoundComesIsHeardOnceSupplied) {
    audio::announce_clip("later", 1.0);
    EXPECT_TRUE(audio::has_clip("later"));
    EXPECT_FALSE(audio::clip_supplied("later"));
    music.set_clip("later");
    music.play();
    EXPECT_TRUE(music.is_playing());
    EXPECT_EQ(mix_for().peak, 0);

    EXPECT_TRUE(audio::supply_clip("later", flat_clip(5000, 2.0)));
    EXPECT_TRUE(audio::clip_supplied("later"));
    EXPECT_EQ(mix_for().peak, 5000);
    EXPECT_DOUBLE_EQ(audio::clip_length("later"), 1.0);
    EXPECT_FALSE(audio::supply_clip("never announced", flat_clip(5000, 1.0)));
}

TEST_F(AudioMixing, MusicWhoseSoundComesDuringAPauseWaitsForItsEnd) {
    audio::announce_clip("later", 1.0);
    music.set_clip("later");
    music.play();
    audio::set_paused(true);
    ASSERT_TRUE(audio::supply_clip("later", flat_clip(5000, 2.0)));
    EXPECT_EQ(mix_for().peak, 0);
    audio::set_paused(false);
    EXPECT_EQ(mix_for().peak, 5000);
}

TEST_F(AudioMixing, MusicStartedBeforeTheDeviceOpensIsHeardWhenItOpens) {
    audio::close();
    audio::add_clip("music", flat_clip(8000, 1.0));
    music.play();
    ASSERT_TRUE(audio::open());
    audio::set_postmix_probe(true);
    EXPECT_TRUE(music.is_playing());
    EXPECT_EQ(mix_for().peak, 8000);
}

class AudioFallback : public ::testing::Test {
protected:
    void TearDown() override { audio::close(); }
};

TEST_F(AudioFallback, UnknownDriverFallsBackToDummy) {
    EXPECT_TRUE(audio::open({.driver = "no-such-driver"}));
    EXPECT_FALSE(audio::silent());
    EXPECT_EQ(audio::driver_name(), "dummy");
}

TEST_F(AudioFallback, NoDriverOpensRunsSilentWithTheSameState) {
    log_capture logged;
    EXPECT_FALSE(audio::open({.driver = "no-such-driver", .fallback_driver = "nor-this-one"}));
    EXPECT_TRUE(audio::silent());
    EXPECT_TRUE(logged.contains("running silent"));

    audio::add_clip("music", flat_clip(8000, 1.0));
    audio::add_clip("blip", flat_clip(4000, 0.25));
    scene world;
    auto& music = world.create("music").add_component<audio_source>();
    auto& effects = world.create("effects").add_component<audio_source>();
    music.set_clip("music");
    music.set_loop(true);
    music.play();
    music.set_volume(0.3f);
    ASSERT_TRUE(effects.play_one_shot("blip"));
    for (int i = 0; i < 12; ++i) world.tick();

    EXPECT_TRUE(music.is_playing());
    EXPECT_FLOAT_EQ(music.volume(), 0.3f);
    EXPECT_NEAR(music.position(), 0.2, 1e-9);
    EXPECT_EQ(effects.one_shots_playing(), 1);
    EXPECT_EQ(audio::voices_playing(), 2);
    EXPECT_EQ(audio::mixer_channels_playing(), 0);
    for (int i = 0; i < 3; ++i) world.tick();
    EXPECT_EQ(effects.one_shots_playing(), 0);
    EXPECT_TRUE(music.is_playing());
}

}  // namespace
