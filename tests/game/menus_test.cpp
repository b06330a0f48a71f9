// Menus a player can trust: the back key closes what is open one level at a time, presses act
// on what was on screen when they began, the focus moves where the arrow points, and what a
// press starts takes its steps frame by frame. Played through the real scene, input routed by
// the UI.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <fstream>

#include "records/records.hpp"
#include "records/run_recording.hpp"
#include <sys/file.h>
#include <unistd.h>

#include "app/advert_card.hpp"
#include "engine/core/app_exit.hpp"
#include "engine/graph/state_graph.hpp"
#include "engine/input/devices.hpp"
#include "engine/input/sdl_events.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"
#include "front_end_fixture.hpp"
#include "player/roster.hpp"

namespace {

using testing_game::FrontEnd;
using testing_game::GameOver;

class Menus : public FrontEnd {
protected:
    float hint() { return widget("quit_hint")->get_component<engine::ui_text>()->colour.a; }
    engine::scene_object* focused() { return ui.focused() ? &ui.focused()->object() : nullptr; }
};

// Each case opens something from the start screen; one back press closes it one level, and
// neither shows the exit hint nor ends the game.
TEST_F(Menus, BackClosesTheTopmostThingOneLevelAndTheExitHintIsTheStartScreensAlone) {
    struct back_case {
        const char* name;
        std::vector<const char*> taps;  // from the start screen
        const char* open;  // shown before the back press, gone after it
        const char* after;  // shown after it
    };
    const back_case cases[] = {
        {"shop", {"start/buttons/shop"}, "shop", "start"},
        {"heroes", {"start/buttons/play"}, "selectrole", "start"},
        {"purchase prompt", {"start/buttons/play", "selectrole/slot4/Mask4"}, "selectrole/prompt_box", "selectrole"},
        {"how to", {"start/buttons/info"}, "state/window", "start"},
        {"records", {"start/buttons/info", "state/window/records"}, "records/window", "state/window"},
        {"quit window", {"start/buttons/quit"}, "window_Quit/window", "start"},
        {"sound settings", {"start/buttons/settings"}, "settings/window", "start"},
        {"controls", {"start/buttons/settings", "settings/window/controls"}, "controls/window", "settings/window"},
    };
    for (const back_case& c : cases) {
        SCOPED_TRACE(c.name);
        s.clear();
        engine::messenger::clear();
        open(1000);
        engine::clear_quit_request();
        for (const char* t : c.taps) {
            ASSERT_TRUE(tap(t));
            ASSERT_TRUE(settle());
            seconds(0.7);  // windows grow in
        }
        ASSERT_TRUE(shown(c.open));
        back();
        ASSERT_TRUE(settle());
        seconds(0.8);
        EXPECT_FALSE(shown(c.open));
        EXPECT_TRUE(shown(c.after));
        EXPECT_EQ(hint(), 0) << "the exit hint shows on the start screen alone";
        EXPECT_FALSE(engine::quit_requested());
    }
    s.clear();
    engine::messenger::clear();
    open();
    back();
    EXPECT_GT(hint(), 0.5f) << "on the start screen with nothing open";
}

// The match: back pauses, and in the pause window resumes; the settings opened over the pause
// close first.
TEST_F(Menus, BackInAMatchPausesAndClosesTheWindowOverThePause) {
    open();
    to_roles();
    to_match();
    back();
    EXPECT_EQ(screen(), "paused");
    ASSERT_TRUE(tap("window_return/window/settings"));
    seconds(0.7);
    back();
    seconds(0.7);
    EXPECT_FALSE(shown("settings"));
    EXPECT_EQ(screen(), "paused");
    back();
    EXPECT_EQ(screen(), "playing");
    EXPECT_FALSE(engine::quit_requested());
}

// Leaving while the score counts up: the count stops, the next match starts at 0.
TEST_F(Menus, LeavingAMatchStopsItsCountUps) {
    open();
    to_roles();
    to_match();
    progress()->add_score(90, false, true);  // counts up over a second
    ticks(3);
    ASSERT_TRUE(tap("HUD/pause"));
    ASSERT_TRUE(tap("window_return/window/leave"));
    ASSERT_TRUE(until([&] { return screen() == "roles" && fades() == 0; }, 200));
    seconds(1.5);
    EXPECT_EQ(progress()->score, 0);
    to_match();
    ticks(2);
    EXPECT_EQ(progress()->score, 0);
    EXPECT_EQ(progress()->_score_text->text, "0");
}

// A match revived and lost again at once: the new offer runs its own five seconds.
TEST_F(GameOver, EachOfferRunsItsOwnFiveSeconds) {
    die();
    seconds(2.5);  // the offer runs, ADTimer 5
    host_says("SetReviveRole");
    ASSERT_TRUE(until([&] { return !shown("gameover"); }, 120));
    die();
    ASSERT_NE(ticks_until([&] { return shown("gameover"); }), -1);
    log.clear();
    int lowest = front().ADTimer;
    const int to_zero = ticks_until([&] {
        lowest = std::min(lowest, front().ADTimer);
        return front().ADTimer <= 0;
    });
    EXPECT_EQ(to_zero, 300);
    seconds(2);
    EXPECT_EQ(front().ADTimer, 0);
    EXPECT_GE(lowest, 0);
    EXPECT_FALSE(log.contains("-1"));
}

// A count-up started by a press: its first step in the frame of the press, the next one in the
// frame after (10 gold + 500 over 60 frames: 18, then 26).
TEST_F(Menus, ASequenceStartedByAPressStepsOncePerFrameFromThePress) {
    open(10);
    ASSERT_TRUE(tap("start/buttons/shop"));
    ASSERT_TRUE(settle());
    const engine::vec2 at = ui.pixel_centre(*widget("shop/window/pack1/get"));
    engine::input().pointer_down(7, at);
    ticks(1);
    engine::input().pointer_up(7, at);
    ticks(1);  // the click
    EXPECT_EQ(progress()->_money_text->text, "18");
    ticks(1);
    EXPECT_EQ(progress()->_money_text->text, "26");
}

// Space mashed through a death (it is the jump key) presses nothing on the game-over panel as
// it grows in; once it has settled, a key shows the focus and the next one presses.
TEST_F(GameOver, KeysMashedWhileTheMatchEndsPressNothingOnThePanel) {
    log.clear();
    die();
    for (int i = 0; i < 35; ++i) {  // through the 2 s and the panel's opening
        engine::input().press(engine::key::space);
        ticks(2);
        engine::input().release(engine::key::space);
        ticks(2);
    }
    EXPECT_TRUE(shown("gameover"));
    EXPECT_FALSE(log.contains("复活角色！！！")) << "no video asked for";
    seconds(0.5);
    auto press = [&](engine::key k) {
        engine::input().press(k);
        ticks(1);
        engine::input().release(k);
        ticks(1);
    };
    press(engine::key::enter);
    EXPECT_FALSE(log.contains("复活角色！！！"));
    press(engine::key::enter);
    EXPECT_TRUE(log.contains("复活角色！！！"));
}

// The card shown in place of a video covers the panel: while it is up no key reaches the
// buttons under it (the focus leaves CONTINUE and Enter asks for no second video).
TEST_F(GameOver, NoKeyPressesWhatTheVideoCardCovers) {
    auto focused = [&] { return ui.focused() ? &ui.focused()->object() : nullptr; };
    die();
    seconds(3);
    key(engine::key::enter);
    ASSERT_EQ(focused(), widget("gameover/window/continue"));
    log.clear();
    app::advert_card card;
    card.show(s, "Back into the match");
    ticks(1);
    EXPECT_EQ(focused(), nullptr);
    key(engine::key::down);
    key(engine::key::enter);
    EXPECT_EQ(focused(), nullptr);
    EXPECT_FALSE(log.contains("复活角色！！！"));
    card.hide();
    ticks(1);
    key(engine::key::down);
    EXPECT_EQ(focused(), widget("gameover/window/continue")) << "the panel's keys work again";
}

TEST_F(Menus, TheArrowsMoveToTheNearestButtonThatWay) {
    open(10);
    key(engine::key::down);
    ASSERT_EQ(focused(), widget("start/buttons/play"));
    key(engine::key::right);
    EXPECT_EQ(focused(), widget("start/buttons/leaderboard"));
    key(engine::key::left);
    key(engine::key::left);
    EXPECT_EQ(focused(), widget("start/buttons/daily"));
    key(engine::key::right);
    EXPECT_EQ(focused(), widget("start/buttons/play"));
    key(engine::key::down);
    EXPECT_EQ(focused(), widget("start/buttons/info"));
    key(engine::key::right);
    EXPECT_EQ(focused(), widget("start/buttons/quit"));

    to_roles();
    key(engine::key::down);
    ASSERT_EQ(focused(), widget("selectrole/start"));
    key(engine::key::up);
    key(engine::key::left);
    key(engine::key::left);
    ASSERT_EQ(focused(), widget("selectrole/slot1/Mask1"));
    key(engine::key::down);
    EXPECT_EQ(focused(), widget("selectrole/back")) << "the back arrow below the first card";
    key(engine::key::right);
    EXPECT_EQ(focused(), widget("selectrole/start"));
    key(engine::key::left);
    EXPECT_EQ(focused(), widget("selectrole/back")) << "and back: the arrows go both ways";
    key(engine::key::up);
    EXPECT_EQ(focused(), widget("selectrole/slot1/Mask1"));
}

// Every button of a screen is reached, and the arrows come back the way they went: Down from
// the top right's WATCH BEST RUN reaches PLAY (Up from PLAY reaches it), Down from the sound
// settings' close button reaches SOUND: ON right under it.
TEST_F(Menus, TheArrowsComeBackTheWayTheyWent) {
    game::run_recording kept;  // a best run kept, so WATCH BEST RUN shows
    kept.score = 50;
    kept.ticks = 600;
    std::ofstream(save.path / "best_run.txt") << kept.serialize();
    game::records().open(save.path.string());
    open(10);
    ASSERT_TRUE(shown("start/buttons/watch"));
    key(engine::key::down);
    ASSERT_EQ(focused(), widget("start/buttons/play"));
    key(engine::key::up);
    ASSERT_EQ(focused(), widget("start/buttons/watch"));
    key(engine::key::down);
    EXPECT_EQ(focused(), widget("start/buttons/leaderboard")) << "the button below it, not QUIT";

    ASSERT_TRUE(tap("start/buttons/settings"));
    seconds(0.5);
    key(engine::key::down);
    ASSERT_EQ(focused(), widget("settings/window/close"));
    key(engine::key::down);
    EXPECT_EQ(focused(), widget("settings/window/mute")) << "SOUND: ON is next below";
    key(engine::key::up);
    EXPECT_EQ(focused(), widget("settings/window/close"));
}

// A piece of the focus frame: the only UI items in its own colour.
bool of_focus_frame(const engine::draw_item& item) {
    return item.what == engine::draw_item::kind::rect && item.tint.r == engine::focus_frame_colour.r &&
        item.tint.g == engine::focus_frame_colour.g && item.tint.b == engine::focus_frame_colour.b;
}

// Where the focus frame lies: its pieces.
std::vector<engine::draw_item> focus_frame(const engine::draw_list& list) {
    std::vector<engine::draw_item> out;
    for (const auto& item : list.items)
        if (of_focus_frame(item)) out.push_back(item);
    return out;
}

// The focus frame is drawn with its widget's canvas: a canvas drawn over it covers the frame.
TEST_F(GameOver, TheFocusFrameLiesUnderWhatIsDrawnOverItsCanvas) {
    die();
    seconds(3);
    key(engine::key::enter);
    ASSERT_NE(ui.focused(), nullptr);
    auto& over = s.create("over");
    over.add_component<engine::canvas>().sort_order = 900;
    auto& shade = over.add_child("shade");
    shade.add_component<engine::ui_rect>().stretch();
    const engine::color marker{0.25f, 0.5f, 0.75f, 0.5f};
    shade.add_component<engine::ui_image>("pixel_white", marker);
    ticks(1);
    engine::draw_list list;
    ui.build_draw_list(s, 1280, 720, list);
    std::ptrdiff_t last_frame = -1, first_shade = -1;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        const auto& item = list.items[i];
        if (of_focus_frame(item)) last_frame = std::ptrdiff_t(i);
        if (first_shade < 0 && item.tint.r == marker.r && item.tint.g == marker.g && item.tint.b == marker.b)
            first_shade = std::ptrdiff_t(i);
    }
    ASSERT_GE(last_frame, 0);
    ASSERT_GE(first_shade, 0);
    EXPECT_LT(last_frame, first_shade);
}

// The focus frame crosses no text, wherever the arrows take it, and only what can be pressed
// takes the focus (not the revive offer's bar).
TEST_F(GameOver, TheFocusFrameCrossesNoTextAndSkipsWhatCannotBePressed) {
    die();
    seconds(3);
    key(engine::key::enter);
    ASSERT_NE(ui.focused(), nullptr);
    for (engine::key k : {engine::key::up, engine::key::down, engine::key::left, engine::key::right, engine::key::up}) {
        key(k);
        ASSERT_NE(ui.focused(), nullptr);
        EXPECT_EQ(&ui.focused()->object(), widget("gameover/window/continue"));
        engine::draw_list list;
        ui.build_draw_list(s, 1280, 720, list);
        const auto frame = focus_frame(list);
        ASSERT_FALSE(frame.empty());
        for (const auto& piece : frame) {
            EXPECT_NE(piece.tint.r, 1.f) << "not the yellow of the chosen hero's frame";
            for (const auto& item : list.items) {
                if (item.what != engine::draw_item::kind::text || item.text.empty() || item.tint.a == 0) continue;
                if (item.text == "CONTINUE") continue;  // the button's own label, inside the frame
                const float left = item.align < 0 ? item.x : (item.align > 0 ? item.x - item.w : item.x - item.w / 2);
                const bool apart = piece.x + piece.w / 2 <= left || piece.x - piece.w / 2 >= left + item.w ||
                    piece.y + piece.h / 2 <= item.y - item.font_px / 2 ||
                    piece.y - piece.h / 2 >= item.y + item.font_px / 2;
                EXPECT_TRUE(apart) << "the frame crosses \"" << item.text << "\"" << piece.x << "," << piece.y << " "
                                   << piece.w << "x" << piece.h << " text " << item.x << "," << item.y << " w" << item.w
                                   << " px" << item.font_px << " align" << item.align;
            }
        }
    }
}

// HOW TO: the RECORDS button clear of the title, whole lines in the view with the scrollbar
// beside exactly them, and the wheel scrolls it; RECORDS hides the start screen under it.
TEST_F(Menus, HowToAndRecordsAreLaidOutClearAndTheWheelScrolls) {
    open();
    ASSERT_TRUE(tap("start/buttons/info"));
    seconds(0.7);
    auto area = [&](const char* path) { return engine::ui_frame_of(*widget(path)).world(); };
    const auto title = area("state/window/title"), records = area("state/window/records");
    const auto view = area("state/window/view"), track = area("state/window/Scrollbar Vertical");
    EXPECT_TRUE(records.intersect(title).empty()) << "RECORDS covers the title";
    EXPECT_TRUE(view.intersect(title).empty());
    EXPECT_FLOAT_EQ(track.min.y, view.min.y);
    EXPECT_FLOAT_EQ(track.max.y, view.max.y);
    const float lines = view.height() / 40;
    EXPECT_FLOAT_EQ(lines, std::round(lines)) << "a line cut off at the bottom";
    EXPECT_TRUE(records.intersect(view).empty())
        << records.min.y << " " << records.max.y << " / " << view.min.y << " " << view.max.y;

    auto& scroll = *widget("state/window/view")->get_component<engine::scroll_view>();
    ASSERT_EQ(scroll.position(), 1);
    engine::input().turn_wheel(ui.pixel_centre(*widget("state/window/view")), -1);  // towards the player
    ticks(1);
    EXPECT_LT(scroll.position(), 1);
    EXPECT_LT(widget("state/window/Scrollbar Vertical")->get_component<engine::scrollbar>()->value(), 1);
    engine::input().turn_wheel(ui.pixel_centre(*widget("state/window/view")), 5);
    ticks(1);
    EXPECT_EQ(scroll.position(), 1);

    ASSERT_TRUE(tap("state/window/records"));
    seconds(0.7);
    EXPECT_EQ(widget("records")->get_component<engine::ui_image>()->colour.a, 1) << "see-through";
}

// The full-screen keys are the window's: with the focus on PLAY they press nothing.
TEST_F(Menus, FullScreenKeysPressNothing) {
    open();
    key(engine::key::down);
    ASSERT_EQ(focused(), widget("start/buttons/play"));
    engine::input_devices keyboard;  // as a window's events reach the game
    namespace ev = engine::sdl_events;
    for (const auto& [name, alt] : {std::pair{"Return", true}, {"Keypad Enter", true}, {"F11", false}}) {
        SCOPED_TRACE(name);
        keyboard.handle_event(ev::key(true, name, {}, false, alt).get());
        ticks(1);
        keyboard.handle_event(ev::key(false, name, {}, false, alt).get());
        ticks(1);
        EXPECT_EQ(fades(), 0);
        EXPECT_EQ(screen(), "start");
    }
    keyboard.handle_event(ev::key(true, "Return").get());
    ticks(1);
    keyboard.handle_event(ev::key(false, "Return").get());
    ticks(1);
    EXPECT_GT(fades(), 0) << "Enter alone presses PLAY";
}

// A second game on a save folder in use says so on its start screen, not only on the terminal.
TEST_F(Menus, ASaveFolderInUseIsToldOnTheStartScreen) {
    open();
    EXPECT_FALSE(shown("start/in_use"));
    s.clear();
    testing_game::temp_dir other;
    const int held = ::open(other.path.c_str(), O_RDONLY | O_DIRECTORY);  // as another game holds it
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    engine::settings().open(other.path.string());
    ASSERT_TRUE(engine::settings().in_use_elsewhere());
    open();
    ASSERT_TRUE(shown("start/in_use"));
    EXPECT_NE(widget("start/in_use")->get_component<engine::ui_text>()->text.find("in use"), std::string::npos);
    ::close(held);
}

// The window losing the focus in a match opens the pause window; coming back leaves it paused.
TEST_F(Menus, FocusLossInAMatchOpensThePauseWindow) {
    open();
    front().focus_lost();
    EXPECT_EQ(screen(), "start") << "the menus need no pause";
    to_roles();
    to_match();
    front().focus_lost();
    EXPECT_EQ(screen(), "paused");
    EXPECT_TRUE(shown("window_return"));
    ticks(120);
    EXPECT_EQ(screen(), "paused");
    EXPECT_EQ(s.clock().time_scale, 0);
}

}  // namespace

namespace {

// The hero screen shows each roster row: its name, its line, its price.
TEST_F(Menus, TheHeroScreenShowsTheRoster) {
    open();
    to_roles();
    for (const game::hero& h : game::roster) {
        SCOPED_TRACE(std::string(h.name));
        const std::string card = "selectrole/slot" + std::to_string(h.role) + "/Mask" + std::to_string(h.role);
        EXPECT_EQ(widget(card + "/name")->get_component<engine::ui_text>()->text, h.name);
        EXPECT_EQ(widget(card + "/line")->get_component<engine::ui_text>()->text, h.line);
        EXPECT_EQ(widget(card + "/locked/price")->get_component<engine::ui_text>()->text, std::to_string(h.price));
        EXPECT_EQ(front().player_selective == h.role, h.role == 1);
    }
}

}  // namespace
