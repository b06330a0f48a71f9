#include "match_fixture.hpp"

#include <fstream>
#include <sstream>

#include "app/input_script.hpp"
#include "app/options.hpp"
#include "app/run.hpp"

using namespace testing_game;

namespace {
std::string slurp(const std::filesystem::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}
}  // namespace

TEST(InputScript, ParsesEveryActionAndRejectsMistakes) {
    std::string error;
    auto lines = app::parse_script("# comment\n10 run -0.5\n12 jump press\n14 jump release\n20 key r press\n30 back\n", error);
    ASSERT_TRUE(lines) << error;
    ASSERT_EQ(lines->size(), 5u);
    EXPECT_EQ((*lines)[0].what, app::script_line::kind::run);
    EXPECT_FLOAT_EQ((*lines)[0].value, -0.5f);
    EXPECT_EQ(app::format_line((*lines)[1]), "12 jump press");
    EXPECT_EQ(app::format_line((*lines)[3]), "20 key r press");
    struct bad_case {
        const char* text;
        const char* message;
    };
    for (auto c : {bad_case{"x run 1\n", "line 1: the line must start"}, bad_case{"5 run 2\n", "from -1 to 1"},
                   bad_case{"5 fly press\n", "unknown action"}, bad_case{"5 key nope press\n", "unknown key"},
                   bad_case{"9 back\n5 back\n", "line 2: ticks must not go back"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(app::parse_script(c.text, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(InputScript, PlayerPressesAndReleasesOnTheirTicks) {
    std::string error;
    auto lines = app::parse_script("2 jump press\n3 jump release\n3 run 0.25\n", error);
    app::script_player player(*lines);
    engine::input_state in;
    player.apply(1, in);
    EXPECT_FALSE(in.key_held(engine::key::space));
    player.apply(2, in);
    EXPECT_TRUE(in.key_down(engine::key::space));
    in.begin_tick();
    player.apply(3, in);
    EXPECT_TRUE(in.key_up(engine::key::space));
    EXPECT_FLOAT_EQ(in.script_axis(), 0.25f);
    EXPECT_TRUE(player.finished());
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

    app::options rep = rec;
    rep.bot.clear();
    rep.record.clear();
    rep.replay = (dir.path / "run.txt").string();
    rep.save_dir = (dir.path / "save2").string();
    rep.dump_state = (dir.path / "replayed.json").string();
    ASSERT_EQ(app::run(rep), 0);
    engine::log::to_stderr(true);

    const std::string recorded = slurp(dir.path / "recorded.json");
    EXPECT_NE(recorded.find("\"tick\": 2400"), std::string::npos);
    EXPECT_EQ(recorded, slurp(dir.path / "replayed.json"));
    EXPECT_NE(slurp(dir.path / "run.txt").find(" run "), std::string::npos);  // the bot did move
}

TEST(CommandLine, LimitsThatWouldRunNothingAreRefused) {
    struct case_ {
        std::vector<std::string> args;
        bool ok;
    };
    for (const case_& c : {case_{{"--ticks", "0"}, false}, case_{{"--seconds", "0"}, false},
                           case_{{"--seconds", "0.005"}, false}, case_{{"--ticks", "1"}, true},
                           case_{{"--seconds", "0.02"}, true}}) {
        std::string error;
        const auto o = app::parse_options(c.args, error);
        EXPECT_EQ(o.has_value(), c.ok) << c.args[0] << " " << c.args[1];
        if (!c.ok) {
            EXPECT_NE(error.find(c.args[0]), std::string::npos) << error;
        }
    }
}
