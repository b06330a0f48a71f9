// What the screens celebrate and the small sounds of the menus: a new best score's ribbon and
// fanfare, the wait for an unlock video and the hero it brings, focus moves and the pause.
#include "match_fixture.hpp"

#include "frontend/celebrations.hpp"
#include "player/roster.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/host/host_queue.hpp"
#include "engine/ui/group_opacity.hpp"
#include "frontend/ui_controller.hpp"
#include "shell/advert.hpp"
#include "shell/managers.hpp"

using namespace testing_game;

namespace {

class Celebrations : public game_fixture {
protected:
    void TearDown() override {
        game::AndroidAdmobAPI::activity = had_activity_;
        game_fixture::TearDown();
    }
    /// A host activity that shows videos, for this test.
    void with_host_activity() { game::AndroidAdmobAPI::activity = true; }
    void open(int gold = 10) {
        engine::settings().set_int("money", gold);
        load_main_scene();
        seconds(1);
    }
    int fades() { return s.find("game_controller")->get_component<game::UI_controller>()->is_play_animator; }
    bool settle() {
        return until([&] { return fades() == 0; }, 300);
    }
    int sounds(const char* clip) { return game::Managers::_Audio->_audio_source->one_shots_started(clip); }
    void key(engine::key k) {
        engine::input().press(k);
        ticks(1);
        engine::input().release(k);
        ticks(1);
    }
    const game::new_best_ribbon& ribbon() {
        return *widget("gameover/window/new_best")->get_component<game::new_best_ribbon>();
    }

private:
    bool had_activity_ = game::AndroidAdmobAPI::activity;

protected:
    /// A match lost with `score`, up to the game-over panel's best-score check.
    void lose_with(int score) {
        start_match(1);
        progress()->score = score;
        player()->Die();
        seconds(2 + 0.5 + 0.5 + 0.2 + 0.3);  // the dying pause, the panel's wait, the count, the pause
    }
};

}  // namespace

TEST_F(Celebrations, ANewBestGetsARibbonAndAFanfareThatTheMusicMakesWayFor) {
    engine::settings().set_int("score_max", 1000);
    lose_with(1234);
    EXPECT_EQ(engine::settings().get_int("score_max", 0), 1234);
    EXPECT_TRUE(ribbon().showing());
    EXPECT_EQ(sounds("new_best"), 1);
    EXPECT_TRUE(engine::audio::foreground("new_best"));
    for (const char* clip : {"player_hurt", "player_die"}) EXPECT_TRUE(engine::audio::foreground(clip)) << clip;
    EXPECT_FALSE(engine::audio::foreground("cube_over"));

    // The next loss, short of that best: no ribbon, no fanfare.
    s.clear();
    engine::messenger::clear();
    lose_with(500);
    EXPECT_FALSE(ribbon().showing());
    EXPECT_EQ(sounds("new_best"), 0);
}

TEST_F(Celebrations, AnUnlockVideoShowsItsWaitAndThenCelebratesTheHero) {
    open(500);
    ASSERT_TRUE(tap("start/buttons/play"));
    ASSERT_TRUE(settle());
    auto& feel = *widget("selectrole/unlock_feel")->get_component<game::unlock_feel>();
    auto alpha = [&](const char* part) {
        return widget(std::string("selectrole/unlock_feel/") + part)->get_component<engine::group_opacity>()->alpha;
    };
    with_host_activity();
    ASSERT_TRUE(tap("selectrole/slot2/Mask2"));
    ASSERT_TRUE(tap("selectrole/prompt_box/window/yes"));
    EXPECT_EQ(feel.waiting_for(), 2);
    EXPECT_EQ(alpha("waiting"), 1.f);
    seconds(1.5);  // the desktop stand-in's answer time: still waiting
    EXPECT_EQ(feel.waiting_for(), 2);

    s.host().post({"MyAPI", "SetUnLockRole", std::string("player1")});
    ticks(2);
    EXPECT_EQ(feel.waiting_for(), 0);
    EXPECT_EQ(feel.celebrating(), 2);
    EXPECT_EQ(sounds("unlock"), 1);
    EXPECT_EQ(widget("selectrole/unlock_feel/welcome/title")->get_component<engine::ui_text>()->text,
              "THE NINJA JOINS YOU!");
    EXPECT_EQ(widget("selectrole/unlock_feel/welcome/sub")->get_component<engine::ui_text>()->text,
              "The ninja is yours to play!");
    seconds(0.5);
    EXPECT_GT(alpha("welcome"), 0.9f);
    seconds(game::unlock_feel::celebrate_seconds);
    EXPECT_EQ(alpha("welcome"), 0.f);
}

TEST_F(Celebrations, AVideoThatNeverAnswersLetsTheSignGo) {
    open(700);
    ASSERT_TRUE(tap("start/buttons/play"));
    ASSERT_TRUE(settle());
    auto& feel = *widget("selectrole/unlock_feel")->get_component<game::unlock_feel>();
    with_host_activity();
    ASSERT_TRUE(tap("selectrole/slot3/Mask3"));
    ASSERT_TRUE(tap("selectrole/prompt_box/window/yes"));
    EXPECT_EQ(feel.waiting_for(), 3);
    seconds(game::unlock_feel::wait_seconds + 0.5);
    EXPECT_EQ(feel.waiting_for(), 0);
    EXPECT_EQ(sounds("unlock"), 0);
}

TEST_F(Celebrations, FocusMovesAndThePauseMakeASound) {
    open();
    key(engine::key::down);  // the focus appears
    key(engine::key::down);
    key(engine::key::down);  // already at the bottom row: it stays
    const int moves = sounds("focus");
    EXPECT_GE(moves, 2);
    key(engine::key::left);
    EXPECT_EQ(sounds("focus"), moves + 1);

    s.clear();
    engine::messenger::clear();
    start_match(1);
    seconds(1);  // the HUD fades in: a pause is taken once the match stands
    front().button_game_pause();
    ticks(2);
    EXPECT_EQ(sounds("pause_on"), 1);
    front().return_yes();
    ticks(2);
    EXPECT_EQ(sounds("pause_off"), 1);
}

// The rows beside START tell of the hero START plays: a locked card pressed, focused or bought
// leaves them on the chosen one; choosing another moves them.
TEST_F(Celebrations, TheHeroScreenDescribesTheHeroStartPlays) {
    open(2000);
    ASSERT_TRUE(tap("start/buttons/play"));
    ASSERT_TRUE(settle());
    auto row = [&](const char* name) {
        return widget(std::string("selectrole/hero_line/") + name)->get_component<engine::ui_text>()->text;
    };
    ticks(1);
    EXPECT_EQ(row("name"), "KNIGHT") << "the chosen hero first";
    for (int role : {2, 3}) {  // locked: a video is offered, nothing is chosen
        const std::string n = std::to_string(role);
        ASSERT_TRUE(tap("selectrole/slot" + n + "/Mask" + n));
        EXPECT_EQ(row("name"), "KNIGHT") << role;
        ticks(12);
        ASSERT_TRUE(tap("selectrole/prompt_box/window/no"));
        ticks(12);
    }
    key(engine::key::right);  // the focus on a card tells nothing of it either
    key(engine::key::right);
    EXPECT_EQ(row("name"), "KNIGHT");
    ASSERT_TRUE(tap("selectrole/slot4/Mask4"));  // the mage bought with gold: still not chosen
    ticks(12);
    ASSERT_TRUE(tap("selectrole/prompt_box/window/yes"));
    ticks(12);
    ASSERT_EQ(engine::settings().get_int("player3", 0), 1);
    EXPECT_EQ(row("name"), "KNIGHT");
    ASSERT_TRUE(tap("selectrole/slot4/Mask4"));  // chosen now
    ticks(1);
    EXPECT_EQ(row("name"), "MAGE");
    EXPECT_EQ(row("row0"), game::hero_of(4).moves);
    EXPECT_EQ(row("row2"), game::hero_of(4).skill);
}
