/*
 * Feeds text to the input-script and option parsers, applies parsed scripts to an input state, and
 * runs whole headless games to compare what they leave behind. Script text becomes script_line
 * records, which app::script_player hands to engine::input_state tick by tick and app::format_line
 * turns back into text. The replay tests chain runs through files: one run writes a script and a
 * state dump, later runs play that script, and the dumps are compared as strings. The folder tests
 * check exit codes, messages and what the run did to the disk. The log's stderr switch, the
 * file-size limit, the signal handler and descriptor 2 belong to the whole process, so they have
 * to be put back before the next test.
 */
#include "match_fixture.hpp"

#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/input_script.hpp"
#include "app/options.hpp"
#include "app/run.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/ui_system.hpp"

using namespace testing_game;

namespace {}  // namespace

TEST(InputScript, ParsesEveryActionAndRejectsMistakes) {
    std::string error;
    auto lines =
        app::parse_script("# comment\n10 run -0.5\n12 jump press\n14 jump release\n20 key r press\n30 back\n", error);
    ASSERT_TRUE(lines) << error;
    // The text has six lines but the comment makes no record, so index 1 is the jump press and
    // index 3 the key press.
    ASSERT_EQ(lines->size(), 5u);
    EXPECT_EQ((*lines)[0].what, app::script_line::kind::run);
    EXPECT_FLOAT_EQ((*lines)[0].value, -0.5f);
    EXPECT_EQ(app::format_line((*lines)[1]), "12 jump press");
    EXPECT_EQ(app::format_line((*lines)[3]), "20 key r press");
    // The last tick there is still reads.
    auto last = app::parse_script("18446744073709551615 back\n", error);
    ASSERT_TRUE(last) << error;
    // This is the largest 64-bit value. The table below refuses 18446744073709551616, one higher,
    // so together they pin both sides of the overflow check: it must neither refuse the last tick
    // nor wrap the next one round to 0.
    EXPECT_EQ(last->front().tick, UINT64_MAX);
    struct bad_case {
        const char* text;
        const char* message;
    };
    for (auto c :
         {bad_case{"x run 1\n", "line 1: the line must start"}, bad_case{"5 run 2\n", "from -1 to 1"},
          bad_case{"5 fly press\n", "unknown action"}, bad_case{"5 key nope press\n", "unknown key"},
          bad_case{"9 back\n5 back\n", "line 2: ticks must not go back"}, bad_case{"5 host\n", "host needs a method"},
          bad_case{"5 host SetUnLockRole player2 again\n", "unexpected 'again'"},
          bad_case{"1 back\n18446744073709551616 back\n", "line 2: tick '18446744073709551616' is past the last"},
          bad_case{"99999999999999999999999 back\n", "line 1: tick '99999999999999999999999' is past the last"},
          // Decimal only (with the exponent the game itself writes): no hex, plus sign, inf or nan.
          bad_case{"5 run 0x1\n", "from -1 to 1"}, bad_case{"5 run 1e\n", "from -1 to 1"},
          bad_case{"5 run +1\n", "from -1 to 1"}, bad_case{"5 run nan\n", "from -1 to 1"},
          bad_case{"0x5 back\n", "the line must start"}, bad_case{"+5 back\n", "the line must start"},
          bad_case{"5 tap 0x10 5\n", "x must be a number"}, bad_case{"5 tap 10 inf\n", "y must be a number"},
          bad_case{"5 tap 10 1e+2\n", "y must be a number"},
          bad_case{"5 pointer +1 press 5 5\n", "pointer needs an id"},
          bad_case{"5 pointer 0x1 press 5 5\n", "pointer needs an id"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(app::parse_script(c.text, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // The script's own text comes back escaped and cut short: a terminal's escape codes and a
    // line of megabytes reach the message as a few printable bytes.
    EXPECT_FALSE(app::parse_script("5 key \x1b[2Jred press\n", error));
    EXPECT_EQ(error.find('\x1b'), std::string::npos) << error;
    EXPECT_NE(error.find("unknown key '\\x1b[2Jred'"), std::string::npos) << error;
    // 5u << 20 is 5242880, and the three letters of fly make 5242883. The message must state the
    // length of the whole word although it shows only its start. The failure output is cut to 200
    // characters too, so that an uncut message would not flood it.
    EXPECT_FALSE(app::parse_script("5 fly" + std::string(5u << 20, 'y') + "\n", error));
    EXPECT_LT(error.size(), 200u);
    EXPECT_NE(error.find("(5242883 bytes)"), std::string::npos) << error.substr(0, 200);
}

TEST(InputScript, HostLinesCarryAMethodAndAtMostOneWord) {
    std::string error;
    auto lines = app::parse_script("5 host SetReviveRole\n6 host SetUnLockRole player2\n", error);
    ASSERT_TRUE(lines) << error;
    ASSERT_EQ(lines->size(), 2u);
    EXPECT_EQ((*lines)[0].what, app::script_line::kind::host);
    EXPECT_EQ((*lines)[0].name, "SetReviveRole");
    // Without a second word host_arg stays unset, and format_line then adds no trailing blank:
    // both lines are written back exactly as they were read. A third word is an error, as the
    // table of mistakes above shows.
    EXPECT_FALSE((*lines)[0].host_arg);
    EXPECT_EQ((*lines)[1].host_arg, "player2");
    EXPECT_EQ(app::format_line((*lines)[0]), "5 host SetReviveRole");
    EXPECT_EQ(app::format_line((*lines)[1]), "6 host SetUnLockRole player2");
}

TEST(InputScript, PlayerPressesAndReleasesOnTheirTicks) {
    std::string error;
    auto lines = app::parse_script("2 jump press\n3 jump release\n3 run 0.25\n", error);
    app::script_player player(*lines);
    engine::ui_system ui;
    engine::input_state in;
    // Nothing is due at tick 1, so the space key, which jump stands for, must still be up: a line
    // takes effect on its own tick and not when the player is built.
    player.apply(1, in, ui);
    EXPECT_FALSE(in.key_held(engine::key::space));
    player.apply(2, in, ui);
    EXPECT_TRUE(in.key_down(engine::key::space));
    in.begin_tick();
    // Two lines share tick 3, and one call has to deliver both the release and the axis value.
    // They are also the last ones, so the player reports itself finished straight after.
    player.apply(3, in, ui);
    EXPECT_TRUE(in.key_up(engine::key::space));
    EXPECT_FLOAT_EQ(in.script_axis(), 0.25f);
    EXPECT_TRUE(player.finished());
}

// A script's key means what the key means on a keyboard: Escape is the back key too, and a
// controller's B and Back are as well; `back` alone is a phone's back button (no key).
TEST(InputScript, EscapeIsTheBackKeyAsOnAKeyboard) {
    std::string error;
    auto lines = app::parse_script("1 key escape press\n2 key escape release\n3 back\n4 key x press\n", error);
    ASSERT_TRUE(lines) << error;
    app::script_player player(*lines);
    engine::ui_system ui;
    engine::input_state in;
    // One row per tick of the script: Escape pressed counts as both back and the key, its release
    // as neither, a plain back line only as back, and an unrelated key as neither.
    const struct {
        std::uint64_t tick;
        bool back, escape;
    } expected[] = {{1, true, true}, {2, false, false}, {3, true, false}, {4, false, false}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.tick);
        // A press counts for one tick only. Starting a new tick before each apply keeps the press
        // of tick 1 from still being seen at tick 2, where both values must be false.
        in.begin_tick();
        player.apply(e.tick, in, ui);
        EXPECT_EQ(in.back_pressed(), e.back);
        EXPECT_EQ(in.key_down(engine::key::escape), e.escape);
    }
    in.begin_tick();
    in.pad_press(engine::pad_button::b);
    EXPECT_TRUE(in.back_pressed()) << "a controller's B, as the devices feed it";
}

TEST(InputScript, PointerLinesReadTheirIdStepAndPlace) {
    struct good_case {
        const char* text;  // the last line is checked
        app::script_line::kind what;
        app::script_line::step step;
        int id;
        double x, y;
    };
    using kind = app::script_line::kind;
    using step = app::script_line::step;
    // A move or release is valid only for a pointer that an earlier line pressed, so those rows
    // need a press first. The texts also end without a newline, and one ends in a carriage return,
    // as a file with Windows line ends would give: neither may spoil the last number.
    for (const auto& c : {
             good_case{"5 pointer -1 press 640 400", kind::pointer, step::press, -1, 640, 400},
             good_case{"5 pointer 3 press 0 0\n6 pointer 3 move -10000 10000", kind::pointer, step::move, 3, -10000,
                       10000},
             good_case{"5 pointer 0 press 1 1\n5 pointer 0 release 12.5 -0.25\r", kind::pointer, step::release, 0, 12.5,
                       -0.25},
             good_case{"7 tap 1e2 7.5e-3", kind::tap, step::press, 0, 100, 0.0075},
             // Finger 0 up again: a tap may follow in the same tick, and a new press after it.
             good_case{"5 pointer 0 press 1 1\n5 pointer 0 release 1 1\n5 tap 2 2\n5 pointer 0 press 3 3",
                       kind::pointer, step::press, 0, 3, 3},
         }) {
        SCOPED_TRACE(c.text);
        std::string error;
        auto lines = app::parse_script(c.text, error);
        ASSERT_TRUE(lines) << error;
        const app::script_line& l = lines->back();
        EXPECT_EQ(l.what, c.what);
        // A tap has no step of its own, so the step in its row is only a filler and is not
        // compared. Its id is compared, because a tap is always pointer 0.
        if (c.what == kind::pointer) {
            EXPECT_EQ(l.pointer_step, c.step);
        }
        EXPECT_EQ(l.pointer_id, c.id);
        // Exact comparison is right here: the text 7.5e-3 and the literal 0.0075 are the same
        // decimal value and so round to the same double.
        EXPECT_EQ(l.x, c.x);
        EXPECT_EQ(l.y, c.y);
    }
}

// Covers three kinds of mistake: malformed numbers, words too few or too many, and steps that do
// not fit the pointer's state. The last kind is found while parsing, before anything is played, so
// the parser has to remember across lines which ids are down.
TEST(InputScript, BadPointerLinesNameTheirLineAndMistake) {
    struct bad_case {
        const char* text;
        const char* message;
    };
    for (const auto& c : {
             bad_case{"5 pointer 0 press nan 2\n", "line 1: x must be a number, not 'nan'"},
             bad_case{"5 pointer 0 press 1 inf\n", "line 1: y must be a number, not 'inf'"},
             bad_case{"5 tap -infinity 0\n", "x must be a number"},
             bad_case{"5 pointer 0 press 12px 0\n", "x must be a number, not '12px'"},
             bad_case{"5 pointer 0 press 1\n", "y must be a number, not ''"},
             bad_case{"5 tap\n", "x must be a number"},
             bad_case{"5 pointer 0 press 10000.5 0\n", "x '10000.5' is outside -10000..10000"},
             bad_case{"5 tap 0 -10001\n", "y '-10001' is outside"},
             bad_case{"5 pointer mouse press 1 2\n", "pointer needs an id"},
             bad_case{"5 pointer -2 press 1 2\n", "pointer needs an id"},
             bad_case{"5 pointer 1.5 press 1 2\n", "pointer needs an id"},
             bad_case{"5 pointer 99999999999 press 1 2\n", "pointer needs an id"},
             bad_case{"5 pointer 0 drag 1 2\n", "press, move or release, not 'drag'"},
             bad_case{"5 pointer 0\n", "press, move or release"},
             bad_case{"5 pointer 0 press 1 2 3\n", "line 1: unexpected '3' after pointer"},
             bad_case{"5 tap 1 2 now\n", "unexpected 'now' after tap"},
             bad_case{"5 jump press twice\n", "unexpected 'twice' after jump"},
             bad_case{"5 back 1\n", "unexpected '1' after back"},
             bad_case{"5 run nan\n", "run needs a value from -1 to 1"},
             bad_case{"5 taps 1 2\n", "unknown action 'taps'"},
             bad_case{"# a\n5 pointer 4 move 1 2\n", "line 2: pointer 4 is not down"},
             bad_case{"5 pointer 4 press 1 2\n6 pointer 4 release 1 2\n7 pointer 4 release 1 2\n",
                      "line 3: pointer 4 is not down"},
             bad_case{"5 pointer 4 press 1 2\n6 pointer 4 press 1 2\n", "line 2: pointer 4 is already down"},
             bad_case{"5 pointer 0 press 1 2\n6 tap 3 4\n", "line 2: a tap is pointer 0, which is down"},
         }) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(app::parse_script(c.text, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(InputScript, FormattedLinesReadBackAsTheSameLines) {
    // One third has no finite decimal or binary form, so it survives the trip through text only if
    // format_line writes enough digits to identify the double.
    const double third = 1.0 / 3;
    std::vector<app::script_line> lines;
    auto add = [&](app::script_line::kind what, app::script_line::step st, int id, double x, double y) {
        app::script_line l;
        // Gives the lines ticks 40, 41, 42 and so on, in the rising order the parser insists on.
        l.tick = 40 + lines.size();
        l.what = what;
        l.pointer_step = st;
        l.pointer_id = id;
        l.x = x;
        l.y = y;
        lines.push_back(l);
    };
    using kind = app::script_line::kind;
    using step = app::script_line::step;
    // The order matters because the text is parsed again: pointer -1 must be pressed before it
    // moves, and the tap works because pointer 0 is not down. Pointer 12 is left down at the end,
    // which a script may do.
    add(kind::pointer, step::press, -1, 640, 400);
    add(kind::pointer, step::move, -1, third, 720 - third);
    add(kind::pointer, step::release, -1, -10000, 10000);
    add(kind::tap, step::press, 0, 0.1, 1e-7);
    add(kind::pointer, step::press, 12, 123.456789012345, -0.0);
    std::string text;
    for (const auto& l : lines) text += app::format_line(l) + "\n";
    EXPECT_EQ(app::format_line(lines[0]), "40 pointer -1 press 640 400");
    // The text is the short form that still reads back exactly: 0.1 and not a long run of digits,
    // and 1e-7 with an exponent, which the parser therefore has to accept in coordinates.
    EXPECT_EQ(app::format_line(lines[3]), "43 tap 0.1 1e-07");

    std::string error;
    auto back = app::parse_script(text, error);
    ASSERT_TRUE(back) << error << "\n" << text;
    ASSERT_EQ(back->size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(app::format_line(lines[i]));
        EXPECT_EQ((*back)[i].tick, lines[i].tick);
        EXPECT_EQ((*back)[i].what, lines[i].what);
        EXPECT_EQ((*back)[i].pointer_step, lines[i].pointer_step);
        EXPECT_EQ((*back)[i].pointer_id, lines[i].pointer_id);
        EXPECT_EQ((*back)[i].x, lines[i].x);  // exactly: a recording replays the same pixels
        EXPECT_EQ((*back)[i].y, lines[i].y);
    }
}

TEST(InputScript, PointsLandInTheLetterboxedTargetAsTheUIDrawsThem) {
    // Reference corners and centre against the UI's own canvas mapping (canvas y is up).
    struct target {
        int w, h;
    };
    // The shapes put the bars in different places. 1280x720 has none; 1920x1200 has them above and
    // below; 720x1280 shrinks the picture to 0.5625 with tall bars; 2560x720 has 640 pixels on
    // each side; 1366x768 scales by 768/720 and leaves a third of a pixel on each side, which
    // catches rounding to whole pixels.
    for (const auto t :
         {target{1280, 720}, target{1920, 1200}, target{720, 1280}, target{2560, 720}, target{1366, 768}}) {
        SCOPED_TRACE(std::to_string(t.w) + "x" + std::to_string(t.h));
        engine::ui_system ui;
        ui.set_target_size(t.w, t.h);
        for (const engine::vec2 p :
             {engine::vec2{0, 0}, engine::vec2{1280, 720}, engine::vec2{640, 360}, engine::vec2{100, 50}}) {
            const engine::vec2 px = app::reference_to_pixels(ui, p.x, p.y);
            // A script counts y down from the top and the canvas counts it up, so the script's
            // point 100, 50 is canvas point 100, 670.
            const engine::vec2 want = ui.to_pixels({p.x, 720 - p.y});
            EXPECT_NEAR(px.x, want.x, 1e-3);
            EXPECT_NEAR(px.y, want.y, 1e-3);
        }
        // Any pixel, fractional or off the area, comes back to itself through the script.
        for (const engine::vec2 px :
             {engine::vec2{0.3f, 719.7f}, engine::vec2{-5.25f, 1.0f / 3}, engine::vec2{1365.9f, 17.17f}}) {
            // The reference point is kept in doubles, so scaling down and up again can land on
            // exactly the pixel it came from. The test asks for equality and not nearness, as
            // small errors would make a replay differ from its recording.
            double x = 0, y = 0;
            app::pixels_to_reference(ui, px, x, y);
            const engine::vec2 again = app::reference_to_pixels(ui, x, y);
            EXPECT_EQ(again.x, px.x);
            EXPECT_EQ(again.y, px.y);
        }
    }

    // The player: a finger pressed, moved and released, a tap beside it, at 1920 × 1200
    // (scale 1.5, a bar of 60 pixels above and below).
    std::string error;
    // With scale 1.5 and a 60 pixel bar, a point x, y lands at 1.5x, 1.5y + 60: 0, 0 gives 0, 60;
    // 1280, 720 gives 1920, 1140; 640, 360 gives 960, 600; and the tap at 100, 50 gives 150, 135.
    auto lines = app::parse_script(
        "1 pointer 2 press 0 0\n2 pointer 2 move 1280 720\n3 pointer 2 release 640 360\n3 tap 100 50\n", error);
    ASSERT_TRUE(lines) << error;
    app::script_player player(*lines);
    engine::ui_system ui;
    ui.set_target_size(1920, 1200);
    engine::input_state in;
    // Finds a pointer by id, or gives null if it is absent. It is called afresh for every check,
    // so no address is kept across begin_tick or apply, which may change the list.
    auto only = [&](int id) -> const engine::pointer* {
        for (const auto& p : in.pointers())
            if (p.id == id) return &p;
        return nullptr;
    };
    player.apply(1, in, ui);
    ASSERT_NE(only(2), nullptr);
    EXPECT_TRUE(only(2)->pressed);
    EXPECT_EQ(only(2)->position, (engine::vec2{0, 60}));
    in.begin_tick();
    player.apply(2, in, ui);
    EXPECT_TRUE(only(2)->held);
    EXPECT_EQ(only(2)->position, (engine::vec2{1920, 1140}));
    in.begin_tick();
    player.apply(3, in, ui);
    EXPECT_TRUE(only(2)->released);
    EXPECT_EQ(only(2)->position, (engine::vec2{960, 600}));
    ASSERT_NE(only(0), nullptr);
    // A tap is a press and a release within one tick, so both flags must be set together, and on
    // pointer 0 while finger 2 is let go in the same tick.
    EXPECT_TRUE(only(0)->pressed && only(0)->released);
    EXPECT_EQ(only(0)->position, (engine::vec2{150, 135}));
}

TEST(Replay, ARecordedBotRunReplaysToTheSameState) {
    temp_dir dir;
    engine::log::to_stderr(false);
    app::options rec;
    rec.headless = true;
    rec.seed = 21;
    rec.seed_given = true;
    rec.quick_play = 3;
    rec.bot = "smart";
    rec.seconds = 40;
    rec.save_dir = (dir.path / "save1").string();
    rec.record = (dir.path / "run.txt").string();
    rec.dump_state = (dir.path / "recorded.json").string();
    ASSERT_EQ(app::run(rec), 0);

    // The copy keeps the seed, the quick play value and the length, since a difference in any of
    // them could change the game. The bot is cleared so that input comes from the script alone,
    // and the save folder is a new one so that progress saved by the first run cannot leak into
    // the second.
    app::options rep = rec;
    rep.bot.clear();
    rep.record.clear();
    rep.replay = (dir.path / "run.txt").string();
    rep.save_dir = (dir.path / "save2").string();
    rep.dump_state = (dir.path / "replayed.json").string();
    ASSERT_EQ(app::run(rep), 0);
    engine::log::to_stderr(true);

    const std::string recorded = slurp(dir.path / "recorded.json");
    // 40 seconds at 60 ticks each make 2400. This shows that the recorded run went its full
    // length, so the comparison below is not between two runs that both stopped early.
    EXPECT_NE(recorded.find("\"tick\": 2400"), std::string::npos);
    EXPECT_EQ(recorded, slurp(dir.path / "replayed.json"));
    EXPECT_NE(slurp(dir.path / "run.txt").find(" run "), std::string::npos);  // the bot did move
}

// What a match came to in a state dump: everything from the mode to the front end, and the
// character (the clock and the screens before the match differ between the runs compared).
std::string match_outcome(const std::string& dump) {
    // Joins two slices: from "mode" up to "front_end", and from "player" to the end. It relies on
    // "mode" coming before "front_end" in the dump. If a key is missing the whole dump is
    // returned, so the comparison then covers the clock and screens as well.
    const auto from = dump.find("\"mode\""), to = dump.find("\"front_end\""), player = dump.find("\"player\"");
    if (from == std::string::npos || to == std::string::npos || player == std::string::npos) return dump;
    return dump.substr(from, to - from) + dump.substr(player);
}

TEST(Replay, AMatchScriptPlaysTheSameMatchFromTheMenusAsFromQuickPlay) {
    temp_dir dir;
    engine::log::to_stderr(false);
    {
        // The inner block closes the stream, which puts the board on disk before app::run reads
        // it.
        std::ofstream board(dir.path / "board.txt");
        board << "..RR....$$..\n.RRRR...$$..\nRGBYRGBYGBYR\n";
    }
    // The bot's first 12 s on the board, as a script.
    app::options rec;
    rec.headless = true;
    rec.seed = 7;
    rec.seed_given = true;
    rec.quick_play = 1;
    rec.board = (dir.path / "board.txt").string();
    rec.bot = "smart";
    rec.ticks = 720;
    rec.save_dir = (dir.path / "save0").string();
    rec.record = (dir.path / "match.txt").string();
    rec.dump_state = (dir.path / "recorded.json").string();
    ASSERT_EQ(app::run(rec), 0);

    // Same seed, board and quick play value as the recording, but the recorded lines go in as a
    // match script in place of the bot.
    app::options quick = rec;
    quick.bot.clear();
    quick.record.clear();
    quick.match_script = (dir.path / "match.txt").string();
    quick.save_dir = (dir.path / "save1").string();
    quick.dump_state = (dir.path / "quick.json").string();
    ASSERT_EQ(app::run(quick), 0);

    // PLAY once the start screen's buttons have faded in, then START with the knight on tick
    // 150, where the match starts; the board goes to the match the menus start.
    std::ofstream(dir.path / "menus.txt") << "60 tap 640 400\n150 tap 640 630\n";
    app::options menus = quick;
    menus.quick_play = 0;
    menus.replay = (dir.path / "menus.txt").string();
    // The menus use up 150 ticks, so the run lasts 150 + 720 = 870 and the match still gets its
    // 720. The match script is carried over from the quick run, so its ticks have to count from
    // the start of the match, while those of the menu script count from the start of the run.
    menus.ticks = 150 + *quick.ticks;
    menus.save_dir = (dir.path / "save2").string();
    menus.dump_state = (dir.path / "menus.json").string();
    ASSERT_EQ(app::run(menus), 0);
    engine::log::to_stderr(true);

    const std::string played = slurp(dir.path / "quick.json");
    // A match in which nothing happened would compare equal for the wrong reason, so a score of 0
    // fails first.
    EXPECT_EQ(played.find("\"score\": 0,"), std::string::npos) << "the bot broke nothing: " << played;
    EXPECT_EQ(match_outcome(played), match_outcome(slurp(dir.path / "recorded.json")));
    EXPECT_EQ(match_outcome(slurp(dir.path / "menus.json")), match_outcome(played));
}

TEST(CommandLine, LimitsThatWouldRunNothingAreRefused) {
    struct case_ {
        std::vector<std::string> args;
        bool ok;
    };
    // A tick is 1/60 s, about 0.0167 s: 0.005 s would not reach even one and is refused like 0,
    // while 0.02 s covers one and is accepted.
    for (const case_& c :
         {case_{{"--ticks", "0"}, false}, case_{{"--seconds", "0"}, false}, case_{{"--seconds", "0.005"}, false},
          case_{{"--ticks", "1"}, true}, case_{{"--seconds", "0.02"}, true}, case_{{"--log-stats", "0"}, false},
          case_{{"--log-stats", "86401"}, false}, case_{{"--log-stats", "10"}, true}}) {
        std::string error;
        const auto o = app::parse_options(c.args, error);
        EXPECT_EQ(o.has_value(), c.ok) << c.args[0] << " " << c.args[1];
        if (!c.ok) {
            EXPECT_NE(error.find(c.args[0]), std::string::npos) << error;
        }
    }
}

TEST(CommandLine, NumbersArePlainDecimalWithinTheRangeTheMessageStates) {
    struct case_ {
        std::vector<std::string> args;
        bool ok;
    };
    // The bound lies between two neighbouring rows: 0.0166 x 60 is 0.996 of a tick and is refused,
    // 0.0167 x 60 is 1.002 and passes. The other refused rows are forms that common number readers
    // let through, such as leading blanks, a plus sign, hex or an exponent.
    for (const case_& c : {case_{{"--seconds", "0.01"}, false},  // under the 1/60 the message states
                           case_{{"--seconds", "0.0166"}, false},  case_{{"--seconds", "0.0167"}, true},
                           case_{{"--seconds", "0x10"}, false},    case_{{"--seconds", "1e2"}, false},
                           case_{{"--seconds", " 5"}, false},      case_{{"--seconds", "5 "}, false},
                           case_{{"--seconds", "+5"}, false},      case_{{"--seconds", "inf"}, false},
                           case_{{"--seconds", ".5"}, false},      case_{{"--seconds", "5."}, false},
                           case_{{"--seconds", "2.5"}, true},      case_{{"--ticks", "0x10"}, false},
                           case_{{"--ticks", " 5"}, false},        case_{{"--ticks", "5 "}, false},
                           case_{{"--ticks", "+5"}, false},        case_{{"--ticks", "16"}, true},
                           case_{{"--seed", "0x10"}, false},       case_{{"--seed", " 7"}, false},
                           case_{{"--fps", "30 "}, false},         case_{{"--window", " 800x600"}, false},
                           case_{{"--window", "800x600 "}, false}, case_{{"--window", "+800x600"}, false},
                           case_{{"--window", "800x600"}, true},   case_{{"--at-tick", " 5"}, false},
                           case_{{"--at-tick", "5,+6"}, false}}) {
        std::string error;
        std::vector<std::string> args = c.args;
        // --at-tick gets a --screenshot to go with it, so that a refusal is about the number and
        // not about the option standing alone. The copy of the arguments is needed because the
        // case itself is const.
        if (args[0] == "--at-tick") args.insert(args.begin(), {"--screenshot", "shot.png"});
        const auto o = app::parse_options(args, error);
        EXPECT_EQ(o.has_value(), c.ok) << c.args[0] << " '" << c.args[1] << "': " << error;
    }
}

TEST(CommandLine, ConflictingLimitsAreRefused) {
    std::string error;
    // Each limit is valid alone, but 60 ticks are 1 s and not 2 s. Neither wins silently: the
    // message has to name both.
    EXPECT_FALSE(app::parse_options({"--ticks", "60", "--seconds", "2"}, error));
    EXPECT_NE(error.find("--ticks"), std::string::npos) << error;
    EXPECT_NE(error.find("--seconds"), std::string::npos) << error;
}

namespace {

TEST(CommandLine, AnUnknownOptionPointsAtHelp) {
    std::string error;
    EXPECT_FALSE(app::parse_options({"--colour", "red"}, error));
    EXPECT_NE(error.find("--colour"), std::string::npos) << error;
    EXPECT_NE(error.find("--help"), std::string::npos) << error;
}

// A save folder that cannot be used stops the run with exit code 2 and says why, before any
// play that would save nothing.
TEST(CommandLine, AnUnusableSaveFolderExitsTwoWithItsReason) {
    testing_game::temp_dir dir;
    const auto file = dir.path / "a-file";
    std::ofstream(file) << "not a folder";
    const auto locked = dir.path / "read-only";
    std::filesystem::create_directories(locked);
    // Read and execute let the owner list and enter the folder but not create anything in it, so
    // the failure comes at writing and not at opening.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const bool root = ::geteuid() == 0;  // root writes anywhere: that case then proves nothing
    struct case_ {
        std::string dir;
        const char* reason;
    };
    // The first path exists but is a file. The second lies below that file, so no folder can be
    // made there. They fail at different steps and must give different reasons.
    std::vector<case_> cases = {{file.string(), "not a folder"}, {(file / "below").string(), "cannot create"}};
    if (!root) cases.push_back({locked.string(), "cannot write"});
    for (const case_& c : cases) {
        SCOPED_TRACE(c.dir);
        app::options o;
        o.headless = true;
        o.ticks = 2;
        o.save_dir = c.dir;
        o.log_file = (dir.path / "run.log").string();
        // The capture has to begin before the run. The log's own stderr output is off, so what is
        // caught shows that the reason reaches the terminal even then.
        testing::internal::CaptureStderr();
        engine::log::to_stderr(false);
        const int code = app::run(o);
        engine::log::to_stderr(true);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 2);
        EXPECT_NE(said.find("--save-dir"), std::string::npos) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
    }
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

// A folder that takes no more bytes (here: no file may grow, as on a full disk) is refused with
// the system's reason, not only with "cannot write".
TEST(CommandLine, AFolderThatTakesNoBytesIsRefusedWithTheReason) {
    testing_game::temp_dir dir;
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Writing past the file-size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored the write fails with EFBIG instead, and that is the reason the message must
    // carry.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = before;
    // Only the soft limit drops to 0. The hard limit stays as it was, because a process without
    // privileges could not raise it again and the test could not restore it.
    none.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    app::options o;
    o.headless = true;
    o.ticks = 2;
    o.save_dir = (dir.path / "save").string();
    o.log_file = "-";
    // The terminal through a pipe: no file may grow, not even the one gtest would capture it in.
    int terminal[2];
    ASSERT_EQ(pipe(terminal), 0);
    // Flushed before descriptor 2 is switched and again before it is switched back, so that
    // buffered text ends up on the side where it was written. Nothing reads the pipe during the
    // run, so the output has to fit in the pipe's buffer or the run would block.
    std::fflush(stderr);
    const int kept = dup(2);
    dup2(terminal[1], 2);
    const int code = app::run(o);
    std::fflush(stderr);
    dup2(kept, 2);
    close(kept);
    // With descriptor 2 restored this is the last write end. It must be closed before the loop
    // below, since read reports the end of the data only once no writer is left.
    close(terminal[1]);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, old_handler);
    std::string said;
    char buf[4096];
    for (ssize_t n; (n = read(terminal[0], buf, sizeof buf)) > 0;) said.append(buf, std::size_t(n));
    close(terminal[0]);
    EXPECT_EQ(code, 2);
    EXPECT_NE(said.find("cannot write in it (" + std::string(std::strerror(EFBIG)) + ")"), std::string::npos) << said;
}

// The folder's write test never writes through a link planted at its probe's name.
// A second game on a folder another game has open reads it and changes nothing in it: not even
// the test that the folder can be written is made there, and it keeps no log file there.
TEST(CommandLine, ASecondGameOnAFolderInUseTouchesNothingInIt) {
    testing_game::temp_dir dir;
    const auto save = dir.path / "save";
    std::filesystem::create_directories(save);
    // Two pipes keep the processes in step: through ready the child says that it holds the folder,
    // and through hold the parent tells it when to let go.
    int ready[2], hold[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(hold), 0);
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        engine::settings_store s;
        s.open(save.string());
        s.set_int("money", 31);
        s.flush();
        char c = 'r';
        // Sent only after the flush, so the child's own writes are over before the parent starts
        // watching and cannot be taken for the second game's. The store stays open while the child
        // waits on the other pipe.
        if (write(ready[1], &c, 1) != 1) _exit(1);
        if (read(hold[0], &c, 1) < 0) _exit(1);  // until the second game has run
        // _exit leaves without running destructors or exit handlers, which in a forked child would
        // be copies of the test program's own.
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    // Non-blocking, so that once the queued events are read the next read fails at once and ends
    // the loop. An untouched folder would otherwise make the test wait for ever.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // The mask covers changes only. Opening and reading files raise none of these events, so the
    // second game may read the save without failing the test.
    ASSERT_GE(inotify_add_watch(watch, save.c_str(), IN_CREATE | IN_DELETE | IN_MODIFY | IN_MOVED_TO | IN_ATTRIB), 0);
    app::options o;
    o.headless = true;
    o.ticks = 2;
    o.save_dir = save.string();
    engine::log::to_stderr(false);
    EXPECT_EQ(app::run(o), 0);
    engine::log::to_stderr(true);
    char events[4096];
    std::string touched;
    for (ssize_t n; (n = read(watch, events, sizeof events)) > 0;)
        for (ssize_t at = 0; at < n;) {
            // Events vary in size: a fixed header, then len bytes of padded name. With a 16 byte
            // header and a len of 16 the next event starts 32 bytes on. A len of 0 means the event
            // concerns the watched folder itself.
            const auto* e = reinterpret_cast<const inotify_event*>(events + at);
            touched += std::string(e->len ? e->name : "(the folder)") + " ";
            at += ssize_t(sizeof(inotify_event) + e->len);
        }
    close(watch);
    EXPECT_EQ(touched, "") << "the second game touched the first's folder";
    ASSERT_EQ(write(hold[1], &c, 1), 1);
    int status = 0;
    waitpid(first, &status, 0);
    // Zero means that the child got through its handshake and exited by itself; a failed pipe call
    // gives exit code 1, and a signal a nonzero status too.
    EXPECT_EQ(status, 0);
}

TEST(CommandLine, TheSaveFolderWriteTestFollowsNoLink) {
    testing_game::temp_dir dir;
    const auto save = dir.path / "save";
    std::filesystem::create_directories(save);
    const auto target = dir.path / "precious.txt";
    std::ofstream(target) << "keep me";
    // The link sits where the run makes its write test. Opening that name in the ordinary way
    // would follow the link and change precious.txt.
    std::filesystem::create_symlink(target, save / ".chromafall-write-test");
    app::options o;
    o.headless = true;
    o.ticks = 2;
    o.save_dir = save.string();
    o.log_file = (dir.path / "run.log").string();
    EXPECT_EQ(app::run(o), 0);
    std::ifstream in(target);
    // The extra parentheses around the first argument keep the line from being read as the
    // declaration of a function.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "keep me");
    // is_symlink looks at the name itself and not at its target, so this checks that the link is
    // gone while the file it pointed to kept its text.
    EXPECT_FALSE(std::filesystem::is_symlink(save / ".chromafall-write-test"));
}

}  // namespace
