// Timed steps and presses at awkward moments: whatever a screen or a match started ends when it
// is left, and a panel in motion takes no press. Each case is a way a player's quick hands once
// broke the game.
#include <gtest/gtest.h>

#include <cctype>

#include "app/advert_card.hpp"
#include "engine/core/app_exit.hpp"
#include "engine/graph/state_graph.hpp"
#include "engine/ui/group_opacity.hpp"
#include "front_end_fixture.hpp"
#include "player/roster.hpp"

namespace {

using testing_game::FrontEnd;
using testing_game::GameOver;

float alpha_of(engine::scene_object* o) {
    auto* g = o ? o->get_component<engine::group_opacity>() : nullptr;
    return g ? g->alpha : 1;
}

// Paused (the focus lost, then Escape) and left just after START, the game comes back to a hero
// screen that is shown whole and works: the old fade-out of the hero screen no longer hides it
// after the new fade-in began.
TEST_F(FrontEnd, PausedAndLeftJustAfterStartTheHeroScreenComesBackWhole) {
    open();
    to_roles();
    ASSERT_TRUE(tap("selectrole/start"));
    ticks(10);
    front().focus_lost();
    back();
    ASSERT_TRUE(until([&] { return shown("window_return"); }, 120)) << "the pause comes once the match stands";
    ticks(2);
    ASSERT_TRUE(tap("window_return/window/leave"));
    ASSERT_TRUE(until([&] { return screen() == "roles" && fades() == 0; }, 300));
    ticks(60);
    EXPECT_TRUE(shown("selectrole"));
    EXPECT_EQ(alpha_of(widget("selectrole")), 1);
    to_match();
}

// After the death the pause does nothing (the HUD's button as much as the key), so no LEAVE can
// leave the game-over wait running to open its panel over the hero screen 2 s later.
TEST_F(GameOver, ThePauseButtonDoesNothingOnceTheHeroIsDead) {
    die();
    ticks(30);
    ASSERT_TRUE(tap("HUD/pause"));
    EXPECT_EQ(screen(), "dying");
    EXPECT_FALSE(shown("window_return"));
    seconds(2);
    EXPECT_EQ(screen(), "offer");
    EXPECT_TRUE(shown("gameover"));
}

// LEAVE ends the match's steps: a death in the half second before the hero screen comes opens no
// game-over panel over it.
TEST_F(GameOver, AMatchLeftOpensNoGameOverPanelLater) {
    seconds(1);
    front().button_game_pause();
    ASSERT_EQ(screen(), "paused");
    ticks(2);  // the pause window stands
    ASSERT_TRUE(tap("window_return/window/leave"));
    ASSERT_EQ(screen(), "restarting");
    die();  // a block lands in the restart's half second
    seconds(4);
    EXPECT_EQ(screen(), "roles");
    EXPECT_FALSE(shown("gameover"));
    EXPECT_EQ(matches(), 0);
}

// After a revive the lost match's offer counts no more: its count-down ends with it.
TEST_F(GameOver, ARevivedMatchHearsNoMoreOfTheOldOffer) {
    die();
    seconds(3);  // the panel stands, the offer runs
    ASSERT_TRUE(front()._gameover_fsm->get_bool("can_close"));
    host_says("SetReviveRole");
    ASSERT_EQ(screen(), "playing");
    const int left = front().ADTimer;
    log.clear();
    seconds(6);
    EXPECT_EQ(front().ADTimer, left) << "the old count-down went on";
    for (const std::string& line : log.lines()) EXPECT_FALSE(line.size() == 1 && std::isdigit(line[0])) << line;
}

// A press on the game-over panel while it grows in, or shrinks away after a revive, asks for no
// video; on the panel that stands, it does.
TEST_F(GameOver, APanelInMotionTakesNoPress) {
    die();
    ticks(125);  // the panel has begun to grow
    ASSERT_TRUE(shown("gameover/window/continue"));
    ASSERT_FALSE(front()._gameover_fsm->get_bool("can_close"));
    ASSERT_TRUE(tap("gameover/window/continue"));
    EXPECT_FALSE(log.contains("复活角色！！！")) << "pressed while it grew";
    seconds(1);
    ASSERT_TRUE(tap("gameover/window/continue"));
    EXPECT_TRUE(log.contains("复活角色！！！"));
    host_says("SetReviveRole");
    ASSERT_EQ(screen(), "playing");
    log.clear();
    ticks(4);  // the panel shrinks away
    ASSERT_TRUE(shown("gameover"));
    ASSERT_TRUE(tap("gameover/window/continue"));
    EXPECT_FALSE(log.contains("复活角色！！！")) << "pressed while it shrank";
}

// Once the offer has run out, the line under the bar says how to go on in the player's own
// terms: a tap on a touch screen, a press elsewhere.
TEST_F(GameOver, TheLineUnderTheBarSpeaksOfTheDeviceInUse) {
    die();
    seconds(8);
    auto caption = [&] { return widget("gameover/window/caption")->get_component<engine::ui_text>()->text; };
    EXPECT_EQ(caption(), "Tap CONTINUE to go on") << "the fixture's fingers touched the screen";
    engine::input() = engine::input_state{};  // a desktop: no finger ever
    ticks(1);
    EXPECT_EQ(caption(), "Press CONTINUE to go on");
}

// The card shown in place of a video takes the back key: two Escapes quit nothing and show no
// exit hint over the hero screen, and the hero asked for still comes.
TEST_F(FrontEnd, TheBackKeyDoesNothingOnAVideoCard) {
    open(1000);
    to_roles();
    ASSERT_TRUE(tap("selectrole/slot2/Mask2"));
    ticks(2);
    ASSERT_TRUE(tap("selectrole/prompt_box/window/yes"));
    app::advert_card card;
    card.show(s, "The ninja joins you");
    ticks(1);
    back();
    back();
    EXPECT_FALSE(engine::quit_requested());
    EXPECT_EQ(widget("quit_hint")->get_component<engine::ui_text>()->colour.a, 0);
    EXPECT_EQ(screen(), "roles");
    card.hide();
    host_says("SetUnLockRole", "player1");
    EXPECT_TRUE(unlocked(2)) << "the video asked for still grants its hero";
    EXPECT_EQ(screen(), "roles");
}

// The purchase prompt is the hero screen's: leaving the screen while it shows takes it along.
TEST_F(FrontEnd, APurchasePromptGoesWithItsScreen) {
    open(1000);
    to_roles();
    ASSERT_TRUE(tap("selectrole/slot2/Mask2"));
    ticks(3);
    ASSERT_TRUE(shown("selectrole/prompt_box"));
    front().Select_close();  // the back arrow's own entry point
    ASSERT_TRUE(settle());
    ASSERT_EQ(screen(), "start");
    to_roles();
    EXPECT_FALSE(shown("selectrole/prompt_box"));
    to_match();
}

// A match begun by the quick-play shortcut ends on a hero screen that shows the progress.
TEST_F(FrontEnd, AQuickPlayedMatchEndsOnARefreshedHeroScreen) {
    engine::settings().set_int("money", 700);
    start_match(1);
    seconds(1);
    player()->GOD_bool = false;
    player()->Die();
    seconds(8);
    ASSERT_TRUE(tap("gameover/window/continue"));
    ASSERT_TRUE(until([&] { return screen() == "roles" && fades() == 0; }, 300));
    for (int role = 1; role <= 4; ++role) {
        SCOPED_TRACE(role);
        const std::string card = "selectrole/slot" + std::to_string(role) + "/Mask" + std::to_string(role);
        EXPECT_EQ(widget(card + "/locked/price")->get_component<engine::ui_text>()->text,
                  std::to_string(game::hero_of(role).price));
        EXPECT_EQ(shown(card + "/locked"), role != 1);
    }
}

}  // namespace

namespace {

class KeyHints : public FrontEnd {
protected:
    /// The mouse clicks the widget (no finger: the screen is not a touch screen).
    void click(const std::string& path) {
        const engine::vec2 at = ui.pixel_centre(*widget(path));
        engine::input().pointer_down(-1, at);
        ticks(1);
        engine::input().pointer_up(-1, at);
        ticks(1);
    }
    std::string text(const std::string& path) { return widget(path)->get_component<engine::ui_text>()->text; }
    std::string how_to_line(const std::string& start) {
        for (int n = 0; auto* o = widget("state/window/view/content/line" + std::to_string(n)); ++n)
            if (auto* t = o->get_component<engine::ui_text>(); t->text.rfind(start, 0) == 0) return t->text;
        return {};
    }
};

// The keys named beside the mage's skill and in HOW TO are the keys bound now, and a touch
// screen names none.
TEST_F(KeyHints, KeyNamesFollowTheBindingsAndATouchScreenShowsNone) {
    engine::settings().set_int("player3", 1);  // the mage is the player's
    game::controls().set_key(game::action::blink, engine::key::l);
    open();
    click("start/buttons/info");
    seconds(0.5);
    EXPECT_EQ(how_to_line("Blink"), "Blink (the mage): L, Y or LB on a pad, or the lightning button.");
    EXPECT_NE(how_to_line("Jump:").find("SPACE"), std::string::npos);
    click("state/window/close");
    seconds(0.5);
    click("start/buttons/play");
    ASSERT_TRUE(settle());
    click("selectrole/slot4/Mask4");
    ticks(2);
    EXPECT_EQ(text("selectrole/hero_line/row2"), "Skill: blinks ahead (L)");

    ASSERT_TRUE(tap("selectrole/slot1/Mask1"));  // a finger: a touch screen from now on
    ASSERT_TRUE(tap("selectrole/slot4/Mask4"));
    ticks(2);
    EXPECT_EQ(text("selectrole/hero_line/row2"), "Skill: blinks ahead");
    ASSERT_TRUE(tap("selectrole/back"));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(tap("start/buttons/info"));
    seconds(0.5);
    EXPECT_EQ(how_to_line("Blink"), "Blink (the mage): the lightning button.");
    EXPECT_EQ(how_to_line("Jump:"), "Jump: the arrow button.");
}

}  // namespace
