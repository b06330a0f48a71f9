/*
 * Boots the main scene tick by tick and checks what startup leaves behind: its log lines, the
 * saved progress, the state of the audio manager and the scale of the backdrop. The fixture-based
 * tests put any saved values in place first, then call load_main_scene and read the results
 * through progress(), the settings and Managers::_Audio. The backdrop test instead builds a bare
 * scene for each screen size. Settings, log options and screen size outlive a single scene, so
 * tests that change the last two put them back.
 */
#include "match_fixture.hpp"

#include "director/screen_fit.hpp"
#include "engine/render/assets.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "shell/managers.hpp"

using namespace testing_game;

class StartUp : public game_fixture {};

TEST_F(StartUp, ThreeLogLinesOnTicksZeroOneTwo) {
    // The source captures this test's scene, so it is cleared again below; left in place, later
    // log lines would call into a destroyed fixture.
    engine::log::set_time_source([this] {
        return std::pair<unsigned long long, double>{s.clock().tick, s.clock().time};
    });
    engine::log::set_time_prefix(true);
    load_main_scene();
    ticks(3);
    engine::log::set_time_prefix(false);
    engine::log::set_time_source({});
    auto lines = log.lines();
    // Gives the first matching line, or an empty string when there is none, so a missing line
    // fails the exact comparisons below.
    auto find = [&](const std::string& text) {
        for (auto& l : lines)
            if (l.find(text) != std::string::npos) return l;
        return std::string();
    };
    EXPECT_EQ(find("Audio manager setarting..."), "[tick 0 t=0.000] Audio manager setarting...");
    EXPECT_EQ(find("progress1/1"), "[tick 1 t=0.017] progress1/1");
    EXPECT_EQ(find("all managers started up"), "[tick 2 t=0.033] all managers started up");
    ASSERT_TRUE(game::Managers::_Audio);
    EXPECT_EQ(game::Managers::_Audio->status(), game::ManagerStatus::Started);
}

TEST_F(StartUp, FreshSaveFolderGivesTheDefaults) {
    load_main_scene();
    auto* p = progress();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->money, 10);
    // The fallback of -1 tells a key that was never written from a stored value.
    EXPECT_EQ(engine::settings().get_int("money", -1), 10);  // saved back at once
    EXPECT_EQ(engine::settings().get_int("player0", -1), 1);
    EXPECT_EQ(p->players, (std::vector<int>{1, 0, 0, 0}));
    EXPECT_FALSE(engine::settings().has_key("score_max"));
}

TEST_F(StartUp, SavedGoldAndRolesAreLoaded) {
    // Written before the scene loads, because loading is what reads them; player3 fills index 3,
    // the last of the four entries.
    engine::settings().set_int("money", 777);
    engine::settings().set_int("player3", 1);
    load_main_scene();
    EXPECT_EQ(progress()->money, 777);
    EXPECT_EQ(progress()->players, (std::vector<int>{1, 0, 0, 1}));
}

TEST_F(StartUp, MusicSwitchFadesInScaledTimeAndStartsAtFullVolume) {
    load_main_scene();
    auto* audio = game::Managers::_Audio.get();
    ASSERT_NE(audio, nullptr);
    audio->set_Sound_bg_volume(0.3f);
    s.set_time_scale(0);
    audio->Switch_background_sound("music_match");
    ticks(300);
    EXPECT_FLOAT_EQ(audio->Sound_bg_volume(), 0.3f);  // frozen while paused
    s.set_time_scale(1);
    // At 60 ticks a second this is one second into the fade, with the old volume still sinking;
    // the 62 ticks after it pass the two-second mark, where the new clip plays at 1, not at the
    // earlier 0.3.
    ticks(60);
    EXPECT_LT(audio->Sound_bg_volume(), 0.3f);
    ticks(62);
    EXPECT_FLOAT_EQ(audio->Sound_bg_volume(), 1.f);
    EXPECT_TRUE(audio->_audio_background_source->is_playing());
    EXPECT_EQ(audio->_audio_background_source->clip(), "music_match");
    // A zero-length switch happens in the step it starts.
    audio->Volume_lerp(0.5f, 0.2f, 0, "music_special");
    // No tick runs between the call and these checks, and the volume ends at 1 rather than at the
    // 0.2 passed in.
    EXPECT_EQ(audio->_audio_background_source->clip(), "music_special");
    EXPECT_FLOAT_EQ(audio->Sound_bg_volume(), 1.f);
}

TEST_F(StartUp, MuteAndMasterVolume) {
    load_main_scene();
    auto* audio = game::Managers::_Audio.get();
    audio->set_Sound_mute(true);
    EXPECT_TRUE(engine::audio::paused());
    audio->set_Sound_mute(false);
    EXPECT_FALSE(engine::audio::paused());
    audio->set_Sound_volume(0);
    EXPECT_FLOAT_EQ(engine::audio::master_volume(), 0);
}

// The camera shows the same world at every pixel size: the backdrop (18 × 10 units here) keeps
// its scale while it covers what the screen shows around the 12.744 × 7.2 view, grows just enough
// beyond that, and follows a change of the screen's size.
TEST(ScreenFit, BackdropCoversTheScreenAtItsOwnScale) {
    // 288 x 160 pixels at 16 per unit make the 18 x 10 units.
    engine::assets::add_sprite("test_backdrop", engine::image(288, 160), 16);
    struct fit_case {
        int w, h;
        float factor;
        const char* line;
    };
    // A wide screen keeps the height of 7.2: 3000 x 1000 shows 21.6 units across, and 21.6 / 18 =
    // 1.2. A tall one keeps the width of 12.744: 1080 x 2340 shows about 27.6 units of height, and
    // 27.6 / 10 = 2.76. At 1024 x 768 the height is 9.56, still under 10, so the factor stays 1.
    for (auto c : {fit_case{1280, 720, 1, nullptr}, fit_case{1920, 1080, 1, nullptr}, fit_case{960, 540, 1, nullptr},
                   fit_case{2532, 1170, 1, nullptr}, fit_case{1024, 768, 1, nullptr},
                   fit_case{3000, 1000, 7.2f * 3 / 18, "以宽为准1.2"},
                   fit_case{1080, 2340, 12.744f * 2340 / 1080 / 10, "以高为准2.76"}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        engine::scene s;
        engine::log_capture log;
        game::set_screen_size(c.w, c.h);
        auto& bg = s.create("background");
        bg.add_component<engine::sprite_renderer>("test_backdrop");
        bg.add_component<game::game_bg_auto>();
        s.tick();
        EXPECT_FLOAT_EQ(bg.local_scale().x, c.factor);
        EXPECT_FLOAT_EQ(bg.local_scale().z, c.factor);
        if (c.line) {
            EXPECT_TRUE(log.contains(c.line)) << log.lines().size();
        } else {
            // A backdrop that already covers the view logs nothing at all.
            EXPECT_TRUE(log.lines().empty());
        }
        // A phone turned upright: the backdrop follows, and back again.
        game::set_screen_size(c.h, c.w);
        s.tick();
        EXPECT_GE(bg.local_scale().y, 1.f);
        game::set_screen_size(c.w, c.h);
        s.tick();
        // Equality here shows that the scale also shrinks back, not only grows.
        EXPECT_FLOAT_EQ(bg.local_scale().y, c.factor);
    }
    game::set_screen_size(1280, 720);
}
