// Audio sources in silent mode: the state the game reads runs on game time, the same as with a
// device, so these need no real-time waits.
#include <gtest/gtest.h>

#include "engine/audio/audio.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"

namespace {

using namespace engine;

// Builds a clip of one constant sample value. It sets no channel count, so it lasts `seconds` only
// while pcm_clip defaults to one channel; the tick counts below rest on that.
pcm_clip clip_of(double seconds) {
    pcm_clip c;
    c.samples.assign(std::size_t(seconds * c.sample_rate), 1000);
    return c;
}

class AudioSource : public ::testing::Test {
protected:
    void SetUp() override {
        audio::open_silent();
        audio::add_clip("quarter", clip_of(0.25));  // 15 ticks
        audio::add_clip("half", clip_of(0.5));  // 30 ticks
    }
    // Runs before the fixture's members are destroyed, so the sources in `world` are torn down
    // after the audio has closed.
    void TearDown() override { audio::close(); }

    void ticks(int n) {
        for (int i = 0; i < n; ++i) world.tick();
    }
    audio_source& add_source(const char* name, const char* clip, bool loop = false) {
        auto& s = world.create(name).add_component<audio_source>();
        s.set_clip(clip);
        s.set_loop(loop);
        return s;
    }

    scene world;
};

TEST_F(AudioSource, SingleClipEndsAtItsLengthInTicks) {
    auto& s = add_source("s", "quarter");
    s.play();
    ticks(14);
    EXPECT_TRUE(s.is_playing());
    EXPECT_NEAR(s.position(), 14.0 / 60, 1e-9);
    // The 15th tick brings the clip to 15/60 = 0.25 s, its full length. The end also puts the
    // position back to 0 and frees the voice.
    ticks(1);
    EXPECT_FALSE(s.is_playing());
    EXPECT_EQ(s.position(), 0);
    EXPECT_EQ(audio::voices_playing(), 0);
}

TEST_F(AudioSource, LoopWrapsAndSwitchingItOffEndsThePass) {
    auto& s = add_source("s", "quarter", true);
    s.play();
    // 20 ticks are one full pass of 15 and 5 more, hence the position of 5/60.
    ticks(20);
    EXPECT_TRUE(s.is_playing());
    EXPECT_NEAR(s.position(), 5.0 / 60, 1e-9);
    s.set_loop(false);
    // Switching the loop off keeps the position: 5 + 9 = 14 of 15 ticks still plays, and the next
    // tick ends it.
    ticks(9);
    EXPECT_TRUE(s.is_playing());
    ticks(1);
    EXPECT_FALSE(s.is_playing());
}

TEST_F(AudioSource, PlayAgainRestartsFromTheBeginning) {
    auto& s = add_source("s", "half");
    s.play();
    ticks(20);
    s.play();
    EXPECT_EQ(s.position(), 0);
    // Without the restart the clip would have ended long ago, at 20 + 29 = 49 ticks against its
    // 30. The single voice shows that the first play was replaced, not layered.
    ticks(29);
    EXPECT_TRUE(s.is_playing());
    EXPECT_EQ(audio::voices_playing(), 1);
}

TEST_F(AudioSource, TimeScaleDoesNotSlowSound) {
    auto& s = add_source("s", "half");
    // Scaled game time stands still here, yet 30 ticks end the half-second clip: voices advance by
    // the unscaled tick.
    world.set_time_scale(0);
    s.play();
    ticks(30);
    EXPECT_FALSE(s.is_playing());
}

TEST_F(AudioSource, PauseReasonsAreKeptApart) {
    auto& s = add_source("s", "half");
    s.play();
    audio::set_paused(true);
    audio::set_paused(true, audio::pause_reason::suspended);
    // Clears only the suspended reason; the pause set above with the default reason must still
    // hold.
    audio::set_paused(false, audio::pause_reason::suspended);
    EXPECT_TRUE(audio::paused());
    EXPECT_TRUE(audio::paused_for_any_reason());
    // More than the clip's 30 ticks, so a voice that ran on during the pause would have ended.
    ticks(40);
    EXPECT_TRUE(s.is_playing());
    EXPECT_EQ(s.position(), 0);

    audio::set_paused(false);
    EXPECT_FALSE(audio::paused_for_any_reason());
    ticks(30);
    EXPECT_FALSE(s.is_playing());
}

TEST_F(AudioSource, OneShotsEndOnTheirOwnAndStopEndsThemAll) {
    auto& fx = add_source("fx", "half");
    ASSERT_TRUE(fx.play_one_shot("quarter"));
    ASSERT_TRUE(fx.play_one_shot("half"));
    fx.play();
    // The source's own clip, started by play(), is not counted among its one-shots.
    EXPECT_EQ(fx.one_shots_playing(), 2);
    ticks(15);
    EXPECT_EQ(fx.one_shots_playing(), 1);
    fx.stop();
    EXPECT_EQ(fx.one_shots_playing(), 0);
    EXPECT_FALSE(fx.is_playing());
    EXPECT_EQ(audio::voices_playing(), 0);
}

TEST_F(AudioSource, ChannelReusedByAnotherSourceIsNotStillOurs) {
    auto& a = add_source("a", "quarter");
    auto& b = add_source("b", "half", true);
    a.play();
    // `a` ran out by itself and was never stopped, so it may still remember the channel that `b`
    // takes next. stop() on `a` must not cut off `b`.
    ticks(15);
    ASSERT_FALSE(a.is_playing());
    b.play();  // takes the channel `a` had
    EXPECT_FALSE(a.is_playing());
    a.stop();
    EXPECT_TRUE(b.is_playing());
}

TEST_F(AudioSource, InactiveOrDestroyedSourceFallsSilent) {
    auto& music = add_source("music", "half", true);
    auto& fx = add_source("fx", "half");
    music.play();
    ASSERT_TRUE(fx.play_one_shot("half"));

    music.object().set_active(false);
    EXPECT_FALSE(music.is_playing());
    // play() on an inactive object starts nothing.
    music.play();
    EXPECT_FALSE(music.is_playing());

    fx.object().destroy();
    world.tick();
    EXPECT_EQ(audio::voices_playing(), 0);
}

TEST_F(AudioSource, UnknownClipIsLoggedAndNotPlayed) {
    log_capture logged;
    auto& s = add_source("s", "missing");
    s.play();
    EXPECT_FALSE(s.is_playing());
    EXPECT_FALSE(s.play_one_shot("also-missing"));
    EXPECT_TRUE(logged.contains("missing"));
}

TEST_F(AudioSource, ReplacingAClipStopsWhatPlaysIt) {
    auto& s = add_source("s", "half", true);
    s.play();
    // Adding a clip under a name in use ends the voices playing the old one, looping ones too.
    audio::add_clip("half", clip_of(1));
    EXPECT_FALSE(s.is_playing());
    EXPECT_DOUBLE_EQ(audio::clip_length("half"), 1);
}

TEST(AudioNeverOpened, BehavesAsSilent) {
    audio::close();
    audio::add_clip("x", clip_of(0.25));
    scene world;
    auto& s = world.create("s").add_component<audio_source>();
    s.set_clip("x");
    s.play();
    EXPECT_TRUE(audio::silent());
    EXPECT_TRUE(s.is_playing());
    // Closing ends the voice even though no open call came before it.
    audio::close();
    EXPECT_FALSE(s.is_playing());
}

}  // namespace

TEST(AudioChannels, MusicStartsAfterManyEffectsPlayedWhileMuted) {
    audio::open_silent();
    audio::add_clip("hit", clip_of(0.1));
    audio::add_clip("song", clip_of(5));
    scene s;
    auto& fx = s.create("fx").add_component<audio_source>();
    auto& music = s.create("music").add_component<audio_source>();
    music.set_clip("song");
    audio::set_paused(true, audio::pause_reason::game);
    // The pause keeps each 0.1 s effect from running out, though 30 ticks follow it, so waiting
    // effects pile up on the channels. The music must still find one.
    for (int i = 0; i < 40; ++i) {
        fx.play_one_shot("hit");
        for (int t = 0; t < 30; ++t) s.tick();
    }
    music.play();
    EXPECT_TRUE(music.is_playing()) << "every channel is held by a waiting effect";
    // There is no fixture here, so the test lifts the pause and closes the audio itself.
    audio::set_paused(false, audio::pause_reason::game);
    audio::close();
}
