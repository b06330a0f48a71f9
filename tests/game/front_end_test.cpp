// The screens around the match, played through the real scene: taps routed by the UI like a
// finger's, host callbacks through the host inbox, time stepped tick by tick.
#include <gtest/gtest.h>

#include "engine/core/app_exit.hpp"
#include "engine/graph/state_graph.hpp"
#include "engine/host/host_queue.hpp"
#include "engine/ui/group_opacity.hpp"
#include "engine/ui/slider.hpp"
#include "frontend/ui_controller.hpp"
#include "front_end_fixture.hpp"
#include "shell/managers.hpp"

namespace {

using testing_game::FrontEnd;
using testing_game::GameOver;

TEST_F(FrontEnd, ScreenChangesWaitForTheirFadesAndEveryPressClicks) {
    open();
    EXPECT_EQ(screen(), "start");
    EXPECT_FALSE(shown("money"));

    ASSERT_TRUE(tap("start/buttons/shop"));
    EXPECT_EQ(fades(), 3);  // the gold panel in, the start screen out, the shop in
    // The tap itself succeeds because the button is hit; it is the screen change behind it that is
    // refused while the count is 3.
    ASSERT_TRUE(tap("shop/window/close"));  // still fading: only its click
    EXPECT_EQ(fades(), 3);
    EXPECT_EQ(clicks("button_down"), 2);
    ASSERT_TRUE(settle());
    EXPECT_EQ(screen(), "shop");
    EXPECT_TRUE(shown("money"));

    ASSERT_TRUE(tap("shop/window/close"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(screen(), "start");
    EXPECT_FALSE(shown("money"));

    // The gold panel already shown is not faded in again.
    widget("money")->set_active(true);
    ASSERT_TRUE(tap("start/buttons/shop"));
    // Only the start screen going out and the shop coming in remain.
    EXPECT_EQ(fades(), 2);
}

TEST_F(FrontEnd, FadesTakeTheirExactStepsAndRefuseAWrongDirection) {
    open();
    auto& fader = *s.find("game_controller")->get_component<game::UI_controller>();
    auto& panel = *widget("shop");
    auto& group = *panel.get_component<engine::group_opacity>();

    // No time at all: ends in the step it starts.
    fader.color_a(&panel, 1, 0);
    EXPECT_TRUE(panel.active_self());
    EXPECT_EQ(group.alpha, 0);
    EXPECT_EQ(fader.is_play_animator, 0);
    fader.color_a(&panel, 0, 0);
    EXPECT_FALSE(panel.active_self());

    // Six ticks out: the first step shows at once, the panel goes one step after reaching 0.
    panel.set_active(true);
    fader.color_a(&panel, 0, 0.1f);
    // 0.1 s is six ticks, so each step takes a sixth. The first is taken inside the call and
    // leaves 5/6; five more ticks reach 0, and only the tick after that hides the panel and lowers
    // the count.
    EXPECT_NEAR(group.alpha, 5.f / 6, 1e-5);
    ticks(5);
    EXPECT_EQ(group.alpha, 0);
    EXPECT_TRUE(panel.active_self());
    EXPECT_EQ(fader.is_play_animator, 1);
    ticks(1);
    EXPECT_FALSE(panel.active_self());
    EXPECT_EQ(fader.is_play_animator, 0);

    log.clear();
    // Only 0 and 1 are directions. The refused call must not raise the fade count, because a count
    // that never comes down would block every later screen change.
    fader.color_a(&panel, 2, 1);
    EXPECT_TRUE(log.contains("参数错误"));
    EXPECT_EQ(fader.is_play_animator, 0);
    EXPECT_FALSE(panel.active_self());
}

TEST_F(FrontEnd, GoldPackCountsUpIsSavedAtOnceAndItsPopUpLivesASecond) {
    open(10);
    ASSERT_TRUE(tap("start/buttons/shop"));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(tap("shop/window/pack1/get"));
    EXPECT_EQ(engine::settings().get_int("money", 0), 510) << "saved at the press";
    // The shown gold climbs to the new total over time while the saved value is already complete,
    // so leaving during the climb loses nothing.
    EXPECT_LT(progress()->money, 510);
    auto* popup = widget("not_have_pop_up");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->find_child("not_have")->get_component<engine::ui_text>()->text, "get 500 gold");
    EXPECT_EQ(popup->get_component<engine::group_opacity>()->alpha, 1);
    seconds(1);
    EXPECT_EQ(progress()->money, 510);
    EXPECT_EQ(progress()->_money_text->text, "510");
    EXPECT_EQ(widget("not_have_pop_up"), nullptr);

    // Frozen time keeps a pop-up fully shown.
    ASSERT_TRUE(tap("shop/window/pack3/get"));
    // The pop-up's life runs on scaled time: 120 ticks at scale 0 are 2 s of frames but none of
    // its second.
    s.set_time_scale(0);
    ticks(120);
    popup = widget("not_have_pop_up");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->get_component<engine::group_opacity>()->alpha, 1);
    s.set_time_scale(1);
    seconds(1.1);
    EXPECT_EQ(widget("not_have_pop_up"), nullptr);
    // 510 from the first pack and 3000 from the third.
    EXPECT_EQ(engine::settings().get_int("money", 0), 3510);
}

TEST_F(FrontEnd, RoleFourBoughtWithExactlyItsPrice) {
    open(1000);
    to_roles();
    EXPECT_TRUE(shown("selectrole/slot4/Mask4/locked"));
    ASSERT_TRUE(tap("selectrole/slot4/Mask4"));
    EXPECT_EQ(clicks("button_error"), 1);
    ASSERT_TRUE(shown("selectrole/prompt_box"));
    EXPECT_EQ(front().heroes._buy_player_prompt->text, "Did you spend 1000 Gold COINS are purchased for this role？");
    EXPECT_EQ(front().heroes.Queren_Image->sprite_name(), "confirm_gold");

    ASSERT_TRUE(tap("selectrole/prompt_box/window/yes"));
    EXPECT_FALSE(shown("selectrole/prompt_box"));
    EXPECT_EQ(progress()->money, 0);
    EXPECT_EQ(engine::settings().get_int("money", -1), 0);
    EXPECT_TRUE(unlocked(4));
    EXPECT_FALSE(shown("selectrole/slot4/Mask4/locked"));
    EXPECT_TRUE(shown("selectrole/slot4/Mask4/bought"));
    EXPECT_EQ(front().player_selective, 1) << "bought, not chosen";

    const int before = clicks("button_down");
    ASSERT_TRUE(tap("selectrole/slot4/Mask4"));
    EXPECT_EQ(front().player_selective, 4);
    EXPECT_EQ(clicks("button_down"), before + 1);
    EXPECT_EQ(clicks("button_error"), 2) << "role 4 always gives its error click";
    EXPECT_NE(widget("selectrole/slot4/Mask4/highlight"), nullptr);
    ASSERT_TRUE(tap("selectrole/slot4/Mask4"));
    EXPECT_EQ(clicks("button_down"), before + 1) << "the chosen role again is silent";
}

TEST_F(FrontEnd, PromptKeepsOneConfirmActionAndShortGoldGivesThePopUp) {
    open(1000);
    to_roles();
    ASSERT_TRUE(tap("selectrole/slot2/Mask2"));
    ASSERT_TRUE(shown("selectrole/prompt_box"));
    EXPECT_EQ(front().heroes.Queren_Image->sprite_name(), "confirm_advert");
    front().wnat_buy_player_4(4);
    EXPECT_EQ(front().heroes._pop_yes->on_click.listener_count(), 1u);
    ASSERT_TRUE(tap("selectrole/prompt_box/window/yes"));
    EXPECT_TRUE(unlocked(4)) << "the confirm bought role 4, not role 2";
    EXPECT_FALSE(unlocked(2));

    // Gold now short of role 3's price: the pop-up, no prompt, although the advert costs nothing.
    ASSERT_TRUE(tap("selectrole/slot3/Mask3"));
    EXPECT_FALSE(shown("selectrole/prompt_box"));
    EXPECT_NE(widget("not_have_pop_up"), nullptr);
}

TEST_F(FrontEnd, AdvertUnlockOnDesktopOnlyLogsAndTheHostCallbackUnlocks) {
    open(700);
    to_roles();
    ASSERT_TRUE(tap("selectrole/slot2/Mask2"));
    log.clear();
    ASSERT_TRUE(tap("selectrole/prompt_box/window/yes"));
    EXPECT_FALSE(shown("selectrole/prompt_box"));
    ASSERT_GE(log.lines().size(), 2u);
    EXPECT_TRUE(log.contains("解锁角色！！！"));
    EXPECT_TRUE(log.contains("Role:1"));
    EXPECT_FALSE(unlocked(2));
    EXPECT_EQ(progress()->money, 700) << "an advert purchase spends no gold";

    // The answer may come any time later, on any screen.
    ASSERT_TRUE(tap("selectrole/back"));
    ASSERT_TRUE(settle());
    host_says("SetUnLockRole", "player2");
    EXPECT_TRUE(log.contains("VERRYGOOD!!!player2"));
    EXPECT_TRUE(unlocked(3));
    to_roles();
    EXPECT_TRUE(shown("selectrole/slot3/Mask3/bought"));

    // Only the keys the host is asked for unlock: the gold-priced hero, the always-owned one and
    // anything else are refused with the same line, and write nothing.
    for (const char* key : {"money", "player3", "player0", "player4", "player", "Player1", "player1 "}) {
        SCOPED_TRACE(key);
        log.clear();
        host_says("SetUnLockRole", key);
        EXPECT_TRUE(log.contains("names no role to unlock"));
    }
    EXPECT_EQ(engine::settings().get_int("money", 0), 700);
    EXPECT_FALSE(unlocked(4)) << "the gold-priced hero is bought, never sent";
    host_says("SetUnLockRole", "player1");
    EXPECT_TRUE(unlocked(2));
}

TEST_F(FrontEnd, StartWorksOnceAndNotDuringTheRoleScreensFade) {
    open();
    ASSERT_TRUE(tap("start/buttons/play"));
    // The button can be hit while the role screen is still fading in, but no match may come of it.
    ASSERT_TRUE(tap("selectrole/start"));
    EXPECT_EQ(matches(), 0);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(tap("selectrole/start"));
    ASSERT_EQ(matches(), 1);
    // Calls the handler again while the first start is still fading, which is when a second match
    // could slip in.
    front().Select_role_start();
    EXPECT_EQ(matches(), 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(screen(), "playing");
    EXPECT_TRUE(shown("HUD/pause"));
}

TEST_F(FrontEnd, PauseFreezesTheMatchAndLeavingReturnsToRolesWithScoreZero) {
    open();
    to_roles();
    to_match();
    seconds(1);
    progress()->add_score(500, false, false);
    ASSERT_TRUE(tap("HUD/pause"));
    EXPECT_EQ(screen(), "paused");
    EXPECT_EQ(s.clock().time_scale, 0);
    const auto at = s.find("player")->position();
    const double clock = s.clock().time;
    // 90 ticks are 1.5 s of frames; neither the scene clock nor the falling or standing hero may
    // move in them.
    ticks(90);
    EXPECT_EQ(s.find("player")->position().y, at.y);
    EXPECT_EQ(s.clock().time, clock);

    ASSERT_TRUE(tap("window_return/window/resume"));
    EXPECT_EQ(screen(), "playing");
    EXPECT_EQ(s.clock().time_scale, 1);

    // The back key pauses too, and resumes.
    engine::input().press_back();
    ticks(1);
    EXPECT_EQ(screen(), "paused");
    engine::input().press_back();
    ticks(1);
    EXPECT_EQ(screen(), "playing");

    ASSERT_TRUE(tap("HUD/pause"));
    ASSERT_TRUE(tap("window_return/window/leave"));
    EXPECT_EQ(screen(), "restarting");
    EXPECT_EQ(progress()->score, 0);
    // The screen name alone is not enough: taps are refused until the fades are over too, so both
    // are awaited.
    ASSERT_TRUE(until([&] { return screen() == "roles" && fades() == 0; }, 200));
    EXPECT_EQ(matches(), 0);
    EXPECT_FALSE(shown("HUD/pause"));
    // The touch controls belong to the match and have to go with it.
    EXPECT_EQ(s.find("FingerpadControlsCanvas"), nullptr);
    // The match music fades out over 2 s, then the menus' music plays.
    auto& music = *game::Managers::_Audio->_audio_background_source;
    EXPECT_EQ(music.clip(), "music_match");
    seconds(1.6);
    EXPECT_EQ(music.clip(), "music_menu");
    EXPECT_TRUE(music.is_playing());
}

TEST_F(GameOver, PanelAtTwoSecondsOfferCountsDownFromThreeToSeven) {
    progress()->add_score(1234, false, false);
    die();
    EXPECT_EQ(screen(), "dying");
    EXPECT_EQ(ticks_until([&] { return shown("gameover"); }), 120);
    EXPECT_EQ(front().ADTimer, 5);
    EXPECT_EQ(screen(), "offer");
    int elapsed = 120;
    for (int left = 4; left >= 0; --left) {
        log.clear();
        elapsed += ticks_until([&] { return front().ADTimer == left; });
        EXPECT_EQ(elapsed, 120 + 60 * (5 - left)) << "ADTimer " << left;
        EXPECT_TRUE(log.contains(std::to_string(left))) << "ADTimer " << left;
    }
    EXPECT_EQ(screen(), "game over");
    EXPECT_EQ(front().over.JiXu_Image->sprite_name(), "continue_restart");
    EXPECT_EQ(progress()->_over_score_main->text, "1234");
    EXPECT_GE(front().over.m_Slider->value(), 1);
}

TEST_F(GameOver, ContinueAsksForARevivePastSixPointNineAndRestartsAtSevenPointOne) {
    die();
    ticks(414);  // 6.9 s
    log.clear();
    ASSERT_TRUE(tap("gameover/window/continue"));
    EXPECT_TRUE(log.contains("复活角色！！！"));
    // Asking for the advert revives nobody by itself; the offer goes on until the host answers or
    // the time runs out.
    EXPECT_EQ(screen(), "offer");
    ticks(8);  // 7.1 s after the release
    // The same button now means something else: past tick 420 the offer is over, so continue
    // restarts instead of asking for a revive.
    ASSERT_TRUE(tap("gameover/window/continue"));
    EXPECT_EQ(screen(), "restarting");
    ASSERT_TRUE(until([&] { return screen() == "roles" && fades() == 0; }, 200));
    EXPECT_FALSE(shown("gameover"));
    EXPECT_EQ(progress()->score, 0);
    EXPECT_EQ(matches(), 0);
}

TEST_F(GameOver, ReviveMakesAFreshMatchKeepingTheScoreAndLateCallbacksAreIgnored) {
    progress()->add_score(800, false, false);
    die();
    // 3 s lies inside the offer, which runs from 2 to 7 s after the death.
    seconds(3);
    host_says("SetReviveRole");
    EXPECT_TRUE(log.contains("让我们继续！！！"));
    ASSERT_EQ(matches(), 1);
    ASSERT_NE(player(), nullptr);
    EXPECT_TRUE(player()->is_live);
    EXPECT_EQ(player()->life_time, 10);
    EXPECT_EQ(progress()->score, 800);
    seconds(1);
    EXPECT_FALSE(shown("gameover"));
    EXPECT_EQ(screen(), "playing");

    // A second answer for the same offer makes no second match.
    auto* game = s.find("Game");
    host_says("SetReviveRole");
    EXPECT_EQ(s.find("Game"), game);
    EXPECT_TRUE(log.contains("revive ignored"));

    // Nor does one after the player has gone back to the roles.
    die();
    // By 8 s the offer has expired, so the tap below leads back to the roles.
    seconds(8);
    ASSERT_TRUE(tap("gameover/window/continue"));
    ASSERT_TRUE(until([&] { return screen() == "roles"; }, 200));
    host_says("SetReviveRole");
    EXPECT_EQ(matches(), 0);
    EXPECT_EQ(screen(), "roles");
}

// The health bar lives as long as the HUD: each match, revive and PLAY re-arms it, and it must
// still hear each health event once (listeners that piled up grew the memory of long sessions).
TEST_F(GameOver, TheHealthBarListensOnceHoweverManyMatchesArePlayed) {
    const auto listening = [] {
        return std::pair{engine::messenger::listener_count(game::GameEvent::ADD_BLOOD),
                         engine::messenger::listener_count(game::GameEvent::REMOVE_BLOOD)};
    };
    const std::pair<std::size_t, std::size_t> once{1, 1};
    // The first match is the baseline; the revive and the next match started from the roles must
    // both leave the same pair.
    EXPECT_EQ(listening(), once);
    die();
    seconds(3);
    host_says("SetReviveRole");
    ASSERT_TRUE(until([&] { return screen() == "playing"; }, 200));
    EXPECT_EQ(listening(), once) << "after a revive";
    die();
    // Lets the offer run out, so that the next match comes through the role screen and not through
    // a revive.
    seconds(8);
    ASSERT_TRUE(tap("gameover/window/continue"));
    ASSERT_TRUE(until([&] { return screen() == "roles"; }, 200));
    ASSERT_TRUE(settle());
    to_match();
    EXPECT_EQ(listening(), once) << "in the next match";
}

// A revive that nobody asked for (the panel still grows: CONTINUE could not be pressed yet)
// is ignored, and the offer runs on; one asked for on the standing panel is granted.
TEST_F(GameOver, ARevivesComesOnlyToAStandingPanel) {
    die();
    ticks(121);  // the panel has just begun to grow: it cannot close yet
    ASSERT_TRUE(shown("gameover"));
    ASSERT_FALSE(front()._gameover_fsm->get_bool("can_close"));
    host_says("SetReviveRole");
    EXPECT_EQ(screen(), "offer");
    EXPECT_TRUE(log.contains("revive ignored"));
    seconds(1.5);
    EXPECT_LT(front().ADTimer, 5) << "the offer runs on";
    host_says("SetReviveRole");
    EXPECT_EQ(screen(), "playing");
}

}  // namespace

namespace {

TEST_F(FrontEnd, KeysAndAControllerWorkTheMenus) {
    open(10);
    // Press and release each get their own tick, so that two calls in a row are seen as two
    // presses.
    auto key = [&](engine::key k) {
        engine::input().press(k);
        ticks(1);
        engine::input().release(k);
        ticks(1);
    };
    EXPECT_EQ(ui.focused(), nullptr) << "no focus until a key asks for it";
    // The first press only brings the focus up, on the play button; moving starts with the next
    // one.
    key(engine::key::down);
    ASSERT_NE(ui.focused(), nullptr);
    EXPECT_EQ(&ui.focused()->object(), widget("start/buttons/play"));
    key(engine::key::down);
    key(engine::key::left);
    EXPECT_EQ(&ui.focused()->object(), widget("start/buttons/shop"));
    key(engine::key::enter);
    ASSERT_TRUE(settle());
    EXPECT_EQ(screen(), "shop");

    // A controller: the d-pad moves, A presses; the shop's close button is up and to the right.
    auto pad = [&](engine::pad_button b) {
        engine::input().pad_press(b);
        ticks(1);
        engine::input().pad_release(b);
        ticks(1);
    };
    // Where the first press puts the focus is not checked, only that there is one. Three more to
    // the right and one up then have to end on the close button.
    pad(engine::pad_button::dpad_right);
    ASSERT_NE(ui.focused(), nullptr);
    for (int i = 0; i < 3; ++i) pad(engine::pad_button::dpad_right);
    pad(engine::pad_button::dpad_up);
    EXPECT_EQ(&ui.focused()->object(), widget("shop/window/close"));
    pad(engine::pad_button::a);
    ASSERT_TRUE(settle());
    EXPECT_EQ(screen(), "start");

    // A touch hides the focus again.
    key(engine::key::up);
    ASSERT_NE(ui.focused(), nullptr);
    ASSERT_TRUE(tap("start/buttons/play"));
    EXPECT_EQ(ui.focused(), nullptr);
}

}  // namespace

namespace {

TEST_F(FrontEnd, BackKeyOnTheMenusShowsTheExitHintAndTwiceEndsTheGame) {
    open();
    // The quit request is global and outlives the scene, so it is cleared here and again after it
    // has been raised, or it would reach later checks.
    engine::clear_quit_request();
    auto& hint = *widget("quit_hint")->get_component<engine::ui_text>();
    EXPECT_EQ(hint.text, "再次按下返回键退出游戏");
    EXPECT_EQ(hint.colour.a, 0);
    auto back = [&] {
        engine::input().press_back();
        ticks(1);
    };
    back();
    // The tolerance allows for the little the hint may have faded in its first tick.
    EXPECT_NEAR(hint.colour.a, 0.95f, 0.02f);
    ASSERT_TRUE(until([&] { return hint.colour.a == 0; }, 120));
    back();  // after the hint has gone: shown again, no exit
    EXPECT_FALSE(engine::quit_requested());
    EXPECT_GT(hint.colour.a, 0.9f);
    // Half a second later the hint is still up, and only a second press within that time asks to
    // quit.
    seconds(0.5);
    back();
    EXPECT_TRUE(engine::quit_requested());
    engine::clear_quit_request();

    // In a match the back key pauses and never ends the game.
    to_roles();
    to_match();
    // Three presses pause, resume and pause again, so the match must end up paused.
    back();
    back();
    back();
    EXPECT_FALSE(engine::quit_requested());
    EXPECT_EQ(screen(), "paused");
}

}  // namespace

namespace {

// Tests of the volumes: the switch works on the overall volume, while the two sliders set music
// and effects separately.
class Sound : public FrontEnd {
protected:
    game::AudioManager& audio() { return *game::Managers::_Audio; }
    // Reads the switch's state from its picture, as a player would, and not from the audio
    // manager.
    std::string look(const char* path) {
        return widget(path)->find_child("icon")->get_component<engine::ui_image>()->sprite_name();
    }
};

TEST_F(Sound, SwitchOffThenAMusicSliderBringsTheVolumeBackAndTheSwitchKeepsItsLook) {
    open();
    ASSERT_EQ(audio().Sound_volume(), 1);
    const int clicks_before = clicks("button_down");
    ASSERT_TRUE(tap("start/buttons/sound"));
    EXPECT_EQ(audio().Sound_volume(), 0);
    EXPECT_EQ(clicks("button_down"), clicks_before + 1) << "a click, played at volume 0";
    EXPECT_EQ(look("start/buttons/sound"), "icon_sound_off");

    ASSERT_TRUE(tap("start/buttons/settings"));
    ticks(20);
    ASSERT_TRUE(shown("settings/window/music"));
    // Touching the slider does two things: it sets the music to the touched point, about 0.5, and
    // lifts the overall volume from 0 back to 1. The switch's picture does not follow.
    ASSERT_TRUE(tap("settings/window/music"));  // the middle of the track
    EXPECT_EQ(audio().Sound_volume(), 1) << "the volume from before the switch";
    EXPECT_NEAR(audio().Sound_bg_volume(), 0.5f, 0.02f);
    EXPECT_EQ(look("start/buttons/sound"), "icon_sound_off");

    ASSERT_TRUE(tap("settings/window/effects"));
    EXPECT_NEAR(audio().Sound_audio_volume(), 0.5f, 0.02f);
}

TEST_F(Sound, HudSwitchTwiceRestoresTheVolumeAndTheMuteToggleTwiceLetsAllPlay) {
    open();
    to_roles();
    to_match();
    // Not 1, so that a switch which simply went back to full volume would be caught.
    audio().set_Sound_volume(0.6f);
    ASSERT_TRUE(tap("HUD/sound"));
    EXPECT_EQ(audio().Sound_volume(), 0);
    EXPECT_EQ(look("HUD/sound"), "icon_sound_off");
    ASSERT_TRUE(tap("HUD/sound"));
    EXPECT_FLOAT_EQ(audio().Sound_volume(), 0.6f);
    EXPECT_EQ(look("HUD/sound"), "icon_sound_on");

    // The settings open from the pause window; muting twice leaves everything playing.
    ASSERT_TRUE(tap("HUD/pause"));
    ASSERT_TRUE(tap("window_return/window/settings"));
    // A third of a second for the settings window to open before its buttons are tapped.
    ticks(20);
    auto& mute_text = *widget("settings/window/mute/label")->get_component<engine::ui_text>();
    ASSERT_TRUE(tap("settings/window/mute"));
    EXPECT_TRUE(audio().Sound_mute());
    EXPECT_EQ(mute_text.text, "SOUND: MUTED");
    ASSERT_TRUE(tap("settings/window/mute"));
    EXPECT_FALSE(audio().Sound_mute());
    EXPECT_TRUE(audio()._audio_background_source->is_playing());
    ASSERT_TRUE(tap("settings/window/close"));
    ticks(20);
    EXPECT_FALSE(shown("settings"));
    // Closing the settings goes back to the pause window they were opened from, not into the
    // match.
    EXPECT_EQ(screen(), "paused");
}

}  // namespace

namespace {

TEST_F(FrontEnd, TouchControlsShowOnceAFingerHasTouchedTheScreen) {
    open();
    // Into a match with the mouse: the menus' taps of this fixture would be fingers.
    for (const char* path : {"start/buttons/play", "selectrole/start"}) {
        // In the second round this waits for the role screen's fade, during which the start button
        // would be ignored.
        ASSERT_TRUE(settle());
        const engine::vec2 at = ui.pixel_centre(*widget(path));
        // Pointer -1 is the mouse; an id such as the 3 used further down is a finger.
        engine::input().pointer_down(-1, at);
        ticks(1);
        engine::input().pointer_up(-1, at);
        ticks(1);
    }
    ASSERT_TRUE(settle());
    ASSERT_EQ(screen(), "playing");
    auto& group = *s.find("FingerpadControlsCanvas")->get_component<engine::group_opacity>();
    // Gives the controls time to react, so that hidden here is their settled state and not just
    // the first frame.
    ticks(2);
    EXPECT_FALSE(group.visible) << "a desktop player with a keyboard and a mouse never sees them";
    engine::input().pointer_down(3, {200, 600});
    ticks(2);
    EXPECT_TRUE(group.visible) << "a finger touched the screen";
    engine::input().pointer_up(3, {200, 600});
    ticks(1);
}

}  // namespace
