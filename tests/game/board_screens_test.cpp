// The daily challenge's and the leaderboard's screens, worked by taps and keys as the other
// screens are: DAILY and its hero screen, the boards without a server and with one, and the
// name asked once, typed with the keys or picked on the letter grid.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "records/records.hpp"

#include "engine/ui/ui_text.hpp"
#include "fake_board.hpp"
#include "front_end_fixture.hpp"
#include "records/leaderboard.hpp"

namespace {

// The leaderboard is one object shared by the whole program, so it is reset both before and after
// each test. A fake board lives only as long as the test's body, and its address must not stay set
// for the next test.
class BoardScreens : public testing_game::FrontEnd {
protected:
    void SetUp() override {
        testing_game::FrontEnd::SetUp();
        game::leaderboard().open("");
        game::leaderboard().set_address("");
    }
    void TearDown() override {
        game::leaderboard().open("");
        game::leaderboard().set_address("");
        testing_game::FrontEnd::TearDown();
    }
    // A missing widget, or one without text, gives "(none)", so a wrong path fails the comparison
    // with a readable value instead of following a null pointer.
    std::string text(const std::string& path) {
        auto* o = widget(path);
        auto* t = o ? o->get_component<engine::ui_text>() : nullptr;
        return t ? t->text : "(none)";
    }
};

// Goes in by DAILY, back out, and in again by PLAY. The day must be gone from the hero screen,
// from the pending flag and from the match's HUD, or an ordinary match would pass for a daily.
TEST_F(BoardScreens, DailyLeadsToTheHeroScreenMarkedWithTheDayAndLeavingItForgetsIt) {
    open();
    EXPECT_EQ(text("start/buttons/daily/best"), "NOT PLAYED TODAY");
    ASSERT_TRUE(tap("start/buttons/daily"));
    ASSERT_TRUE(settle());
    ASSERT_EQ(screen(), "roles");
    // The label is read one tick after the screen has settled.
    ticks(1);
    EXPECT_TRUE(shown("selectrole/daily"));
    EXPECT_EQ(text("selectrole/daily"), "DAILY CHALLENGE " + game::daily_date::today().text());
    back();
    ASSERT_TRUE(settle());
    EXPECT_EQ(screen(), "start");
    to_roles();
    ticks(1);
    EXPECT_FALSE(shown("selectrole/daily")) << "PLAY leads to an ordinary match";
    EXPECT_FALSE(front().daily.pending);
    to_match();
    ticks(1);
    EXPECT_FALSE(shown("HUD/daily"));
}

// Going on from the hero screen without stepping back keeps the day, and the HUD then shows it in
// a shorter form than the hero screen does.
TEST_F(BoardScreens, ADailysMatchIsMarkedWithItsDay) {
    open();
    ASSERT_TRUE(tap("start/buttons/daily"));
    ASSERT_TRUE(settle());
    to_match();
    ticks(1);
    EXPECT_TRUE(shown("HUD/daily"));
    EXPECT_EQ(text("HUD/daily"), "DAILY " + game::daily_date::today().text());
}

TEST_F(BoardScreens, WithoutAServerTheBoardsSaySoAndBackClosesThem) {
    open();
    ticks(1);
    EXPECT_EQ(text("start/buttons/leaderboard/line"), "NO BOARD YET");
    ASSERT_TRUE(tap("start/buttons/leaderboard"));
    // Thirty ticks, half a second, let the window finish opening or closing before it is looked
    // at.
    ticks(30);
    EXPECT_TRUE(shown("leaderboard"));
    EXPECT_FALSE(shown("board_name")) << "no name is asked for a board there is not";
    EXPECT_EQ(text("leaderboard/window/status"), "There is no leaderboard yet: no board server is set.");
    back();
    ticks(30);
    EXPECT_FALSE(shown("leaderboard"));
    EXPECT_EQ(screen(), "start");
}

// Typing runs k, then A from the grid, then i after the case switch, then x taken back by
// backspace, then a space and 7. That leaves "kAi 7".
TEST_F(BoardScreens, TheNameIsAskedOnceAndTypedWithKeysOrTheGrid) {
    testing_game::fake_board board;
    game::leaderboard().set_address(board.url());
    open();
    ASSERT_TRUE(tap("start/buttons/leaderboard"));
    ticks(30);
    ASSERT_TRUE(shown("board_name"));
    // An empty name is refused with its reason.
    ASSERT_TRUE(tap("board_name/window/ok"));
    EXPECT_EQ(text("board_name/window/error"), "A name needs at least one letter or digit.");
    key(engine::key::k);
    ASSERT_TRUE(tap("board_name/window/key_A"));  // capitals first
    ASSERT_TRUE(tap("board_name/window/case"));
    // The grid's buttons keep their capital names after the case switch, so key_I now types a
    // small i.
    ASSERT_TRUE(tap("board_name/window/key_I"));
    key(engine::key::x);
    key(engine::key::backspace);
    ASSERT_TRUE(tap("board_name/window/space"));
    key(engine::key::num7);
    // The underscore at the end belongs to the field's display and not to the name, which is saved
    // below as "kAi 7".
    EXPECT_EQ(text("board_name/window/field/text"), "kAi 7_");
    ASSERT_TRUE(tap("board_name/window/ok"));
    ticks(30);
    EXPECT_FALSE(shown("board_name"));
    EXPECT_EQ(game::leaderboard().name(), "kAi 7");
    EXPECT_EQ(text("leaderboard/window/name/label"), "NAME: kAi 7");

    // Closed and opened again: the board, no second question.
    back();
    ticks(30);
    ASSERT_TRUE(tap("start/buttons/leaderboard"));
    ticks(30);
    EXPECT_TRUE(shown("leaderboard"));
    EXPECT_FALSE(shown("board_name"));
}

// A second client puts a run on the fake board, then the game's own client lists it, downloads it
// and plays it back. The score of 300 and the day show that it is the same run.
TEST_F(BoardScreens, WatchOnARowDownloadsItsRunAndPlaysItBack) {
    testing_game::fake_board board;
    {
        // A client of its own keeps the other player's state apart from the shared leaderboard;
        // the inner scope ends it before the game connects.
        game::leaderboard_client other;  // someone's daily on the board
        other.open("");
        other.set_address(board.url());
        game::run_recording r;
        r.score = 300;
        r.ticks = 900;
        r.inputs = "12 run 1\n30 run 0\n";
        r.daily = game::daily_date::parse("2027-01-05");
        // Both random streams of a daily follow from its date, so the recording is given the pair
        // that belongs to its day.
        std::tie(r.rules_random, r.effects_random) = game::daily_streams(*r.daily);
        other.submit(r);
        // Sending is not finished when submit returns, so the entry is counted only after this
        // wait of at most 30 seconds.
        other.settle(std::chrono::seconds(30));
        ASSERT_EQ(board.entries(), 1u);
    }
    game::leaderboard().set_address(board.url());
    std::string why;
    // With a name already set, opening the leaderboard does not bring up the name prompt, which
    // would stand in the way of the rows.
    ASSERT_TRUE(game::leaderboard().set_name("Me", why));
    open();
    ASSERT_TRUE(tap("start/buttons/leaderboard"));
    // The board's answer comes from another thread: ticks run until it is shown.
    ASSERT_TRUE(until([&] { return shown("leaderboard/window/row0/watch"); }, 100000));
    EXPECT_EQ(text("leaderboard/window/row0/cell0"), "#1");
    ticks(30);  // the screen done opening: it takes presses
    ASSERT_TRUE(tap("leaderboard/window/row0/watch"));
    // The download also ends outside the tick loop, so the limit is a generous number of ticks and
    // not a measure of game time.
    ASSERT_TRUE(until([&] { return game::records().replaying(); }, 100000));
    EXPECT_EQ(game::records().replayed().score, 300);
    EXPECT_EQ(game::records().replayed().daily, game::daily_date::parse("2027-01-05"));
    ticks(60);
    EXPECT_FALSE(shown("leaderboard"));
    EXPECT_EQ(screen(), "playing");
    EXPECT_TRUE(shown("HUD/replay"));
    // The records are shared by the whole program too, so the playback is ended here and does not
    // run on into another test.
    game::records().end_replay();
}

}  // namespace
