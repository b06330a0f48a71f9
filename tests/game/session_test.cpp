// A whole session as a player plays it, from an input script through the real application:
// start screen, shop, heroes, a purchase, a match with a pause, the game over and back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/options.hpp"
#include "app/run.hpp"
#include "engine/core/log.hpp"
#include "match_fixture.hpp"

namespace {

using testing_game::slurp;

// Taps at the screens' buttons (1280 x 720, y down), with the development key M taking 2 health
// a press so that the match ends on cue.
const char* const session_script = R"(# a whole session
70 tap 420 550
130 tap 310 508
140 tap 640 508
150 tap 970 508
230 tap 1098 182
300 tap 640 400
380 tap 1060 330
420 tap 490 408
460 tap 1060 330
500 tap 640 630
600 tap 1176 104
660 tap 640 346
900 key m press
902 key m release
910 key m press
912 key m release
920 key m press
922 key m release
930 key m press
932 key m release
940 key m press
942 key m release
1500 tap 670 506
)";

TEST(Session, ShopHeroesPurchaseMatchPauseGameOverAndBackFromAScript) {
    testing_game::temp_dir dir;
    std::ofstream(dir.path / "session.txt") << session_script;
    app::options o;
    o.headless = true;
    o.dev = true;
    o.seed = 3;
    o.seed_given = true;
    o.seconds = 27;
    o.save_dir = (dir.path / "save").string();
    o.replay = (dir.path / "session.txt").string();
    o.dump_state = (dir.path / "end.json").string();
    o.log_file = (dir.path / "log.txt").string();
    o.log_time = true;
    engine::log::to_stderr(false);
    ASSERT_EQ(app::run(o), 0);
    engine::log::to_stderr(true);

    const auto end = nlohmann::json::parse(slurp(dir.path / "end.json"));
    EXPECT_EQ(end["front_end"]["screen"], "roles");
    EXPECT_EQ(end["front_end"]["player_selective"], 4) << "the mage, bought and chosen";
    EXPECT_EQ(end["front_end"]["unlocked"], nlohmann::json::array({1, 4}));
    EXPECT_EQ(end["money"], 10 + 500 + 1000 + 3000 - 1000);
    EXPECT_EQ(end["time_scale"], 1);
    EXPECT_TRUE(end["player"].is_null()) << "the match is gone";

    // The timeline of the game over, in the log: the death, then the offer counting down.
    const std::string log = slurp(dir.path / "log.txt");
    const auto died = log.find("血量到零，死亡");
    ASSERT_NE(died, std::string::npos);
    std::size_t at = died;
    for (const char* left : {"] 4\n", "] 3\n", "] 2\n", "] 1\n", "] 0\n"}) {
        at = log.find(left, at);
        ASSERT_NE(at, std::string::npos) << "ADTimer " << left;
    }
}

}  // namespace

namespace {

// Outputs that could not be written are refused before the run, not found out at its end.
TEST(CommandLine, OutputsThatCannotBeWrittenAndPicturesPastTheEndAreRefusedFirst) {
    testing_game::temp_dir dir;
    const std::string nowhere = (dir.path / "no" / "such" / "folder" / "f").string();
    struct case_ {
        const char* what;
        void (*set)(app::options&, const std::string&);
    };
    const case_ cases[] = {
        {"record", [](app::options& o, const std::string& p) { o.record = p; }},
        {"dump-state", [](app::options& o, const std::string& p) { o.dump_state = p; }},
        {"screenshot", [](app::options& o, const std::string& p) { o.screenshot = p; }},
        {"at-tick past the end",
         [](app::options& o, const std::string& p) {
             o.screenshot =
                 (std::filesystem::path(p).parent_path().parent_path().parent_path().parent_path() / "shot.png")
                     .string();
             o.screenshot_ticks = {100};
             o.ticks = 50;
         }},
        {"gallery page", [](app::options& o, const std::string&) { o.gallery = true, o.gallery_page = 999; }},
    };
    engine::log::to_stderr(false);
    for (const case_& c : cases) {
        SCOPED_TRACE(c.what);
        app::options o;
        o.headless = true;
        o.ticks = 50;
        o.save_dir = (dir.path / "save").string();
        o.log_file = (dir.path / "log.txt").string();
        c.set(o, nowhere);
        EXPECT_EQ(app::run(o), 2);
        EXPECT_EQ(slurp(dir.path / "log.txt").find("all managers started up"), std::string::npos) << "nothing ran";
    }
    engine::log::to_stderr(true);
}

}  // namespace

namespace {

// Everything a run writes to standard error, caught in a file for the length of `run`.
std::string stderr_of(const std::function<void()>& run, const std::filesystem::path& into) {
    std::fflush(stderr);
    const int saved = ::dup(2);
    FILE* f = std::fopen(into.c_str(), "w");
    ::dup2(::fileno(f), 2);
    run();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::fclose(f);
    return slurp(into);
}

TEST(Terminal, APlainRunShowsOnlyWarningsAndLogsTheRestToItsFile) {
    testing_game::temp_dir dir;
    app::options o;
    o.headless = true;
    o.quick_play = 1;
    o.bot = "smart";
    o.seconds = 30;
    o.save_dir = (dir.path / "save").string();
    const std::string terminal = stderr_of([&] { EXPECT_EQ(app::run(o), 0); }, dir.path / "stderr.txt");
    EXPECT_EQ(terminal, "") << "a healthy run prints nothing";
    const std::string log = slurp(dir.path / "save" / "logs" / "chromafall.log");
    EXPECT_NE(log.find("Audio manager"), std::string::npos) << "the file has every line";

    // A problem is a warning: it reaches the terminal too (here the log's folder is a file).
    o.save_dir = (dir.path / "second").string();
    std::filesystem::create_directories(o.save_dir);
    std::ofstream(dir.path / "second" / "logs") << "not a folder";
    o.seconds = 0.1;
    const std::string warned = stderr_of([&] { app::run(o); }, dir.path / "stderr2.txt");
    EXPECT_NE(warned.find("this run keeps no log file"), std::string::npos) << warned;
}

TEST(Terminal, AWindowedRunWithNoDisplaySaysSoInsteadOfPlayingUnseen) {
    testing_game::temp_dir dir;
    std::map<std::string, std::string> kept;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        if (const char* v = std::getenv(name)) kept[name] = v;
        ::unsetenv(name);
    }
    app::options o;
    o.seconds = 1;
    o.save_dir = (dir.path / "save").string();
    const std::string terminal = stderr_of([&] { EXPECT_EQ(app::run(o), 1); }, dir.path / "stderr.txt");
    for (const auto& [name, value] : kept) ::setenv(name.c_str(), value.c_str(), 1);
    EXPECT_NE(terminal.find("no display found"), std::string::npos) << terminal;
}

}  // namespace
