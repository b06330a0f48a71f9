// The log lines long tests read: the saved progress as it changes, live objects and heap.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "app/run.hpp"
#include "engine/core/log.hpp"
#include "engine/store/settings_store.hpp"
#include "match_fixture.hpp"

namespace {

// rfind with position 0 can only match at the first character, so a line that merely mentions the
// prefix further on is left out. With no match the vector comes back empty, which the size checks
// in the test catch.
std::vector<std::string> lines_starting(const std::string& text, const std::string& start) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(start, 0) == 0) out.push_back(line);
    return out;
}

// A progress line's values, without its mark and time.
std::string values_of(const std::string& line) { return line.substr(0, line.find(" mark=")); }

TEST(RunLogs, ProgressLinesShowWhatWasReadBackThenEachChangeAndStatsComeOnTheirSeconds) {
    testing_game::temp_dir dir;
    app::options o;
    o.headless = true;
    o.bot = "smart";
    o.seed = 3;
    o.seed_given = true;
    o.seconds = 150;
    o.save_dir = (dir.path / "save").string();
    o.log_file = (dir.path / "log.txt").string();
    o.log_progress = true;
    o.log_stats = 50;
    engine::log::to_stderr(false);
    ASSERT_EQ(app::run(o), 0);
    engine::log::to_stderr(true);
    const std::string log = testing_game::slurp(dir.path / "log.txt");

    const auto progress = lines_starting(log, "progress: ");
    ASSERT_GE(progress.size(), 2u) << log;
    EXPECT_EQ(values_of(progress[0]), "progress: money=10 score_max=-1 player0=1 player1=-1 player2=-1 player3=-1")
        << "a fresh folder reads back as the defaults";
    int gold = 0;
    unsigned long long wall = 0, last_mark = 0;
    for (std::size_t i = 0; i < progress.size(); ++i) {
        SCOPED_TRACE(progress[i]);
        int best = 0, p0 = 0, p1 = 0, p2 = 0, p3 = 0, end = 0;
        unsigned long long ms = 0, mark = 0;
        ASSERT_EQ(std::sscanf(progress[i].c_str(),
                              "progress: money=%d score_max=%d player0=%d player1=%d player2=%d player3=%d "
                              "mark=%llu wall_ms=%llu%n",
                              &gold, &best, &p0, &p1, &p2, &p3, &mark, &ms, &end),
                  8);
        EXPECT_EQ(std::size_t(end), progress[i].size());
        if (i > 0) {
            EXPECT_NE(values_of(progress[i]), values_of(progress[i - 1])) << "a line for each change only";
            EXPECT_GT(mark, last_mark);
        }
        EXPECT_GE(ms, wall);
        wall = ms;
        last_mark = mark;
    }
    // The writer's snapshots, in order, reach the last change (the exit saves it).
    const auto saves = lines_starting(log, "progress saved: ");
    ASSERT_FALSE(saves.empty());
    unsigned long long saved_mark = 0, saved_ms = 0;
    for (const auto& line : saves) {
        unsigned long long mark = 0, ms = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "progress saved: mark=%llu wall_ms=%llu", &mark, &ms), 2) << line;
        EXPECT_GT(mark, saved_mark) << line;
        saved_mark = mark;
        saved_ms = ms;
    }
    EXPECT_GT(saved_ms, 0u);
    const std::string saved = testing_game::slurp(dir.path / "save" / "settings.txt");
    EXPECT_NE(saved.find("\nmoney=" + std::to_string(gold) + " "), std::string::npos)
        << "the last line is what was saved";

    const auto stats = lines_starting(log, "stats: ");
    ASSERT_EQ(stats.size(), 3u) << "at 50, 100 and 150 s";
    for (const auto& s : stats) {
        unsigned long objects = 0, heap = 0;
        EXPECT_EQ(std::sscanf(s.c_str(), "stats: objects=%lu heap=%lu", &objects, &heap), 2) << s;
        EXPECT_GT(objects, 0u) << s;
        EXPECT_GT(heap, 0u) << s;
    }
}

// The logs of the data folder are the game's that holds it: a second game refused on the folder
// rotates nothing and writes none of them (here four refused starts, which once moved the first
// game's log away and then deleted it while it was written).
TEST(RunLogs, ASecondGameRefusedOnTheFolderTouchesNoneOfTheFirstsLogs) {
    testing_game::temp_dir dir;
    namespace fs = std::filesystem;
    const fs::path save = dir.path / "save", logs = save / "logs";
    app::options o;
    o.headless = true;
    o.ticks = 5;
    o.save_dir = save.string();
    engine::log::to_stderr(false);
    ASSERT_EQ(app::run(o), 0);
    std::ofstream(logs / "chromafall.log", std::ios::app) << "the first game is still writing this\n";
    auto listing = [&] {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::directory_iterator(logs))
            files[e.path().filename().string()] = testing_game::slurp(e.path());
        return files;
    };
    const auto before = listing();
    engine::settings().open((dir.path / "elsewhere").string());  // this process lets go of it
    // The first game, in a process of its own, holds the folder until told to let go.
    int ready[2], hold[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(hold), 0);
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        engine::settings_store s;
        s.open(save.string());
        char c = 'r';
        if (::write(ready[1], &c, 1) != 1) ::_exit(1);
        if (::read(hold[0], &c, 1) < 0) ::_exit(1);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(app::run(o), 0);
    ASSERT_EQ(::write(hold[1], &c, 1), 1);
    int status = 0;
    ::waitpid(first, &status, 0);
    for (int fd : {ready[0], ready[1], hold[0], hold[1]}) ::close(fd);
    engine::log::to_stderr(true);
    EXPECT_EQ(listing(), before);
}

// A log file takes at most its limit, saying so at its end: four of them bound the folder's logs.
// The logs folder is the game's own: a link there (to a folder of someone else's) or anything
// but a folder is refused with a message and nothing behind it is touched; and whatever was
// planted in it, the folder stays bounded: a rotated log larger than a log can grow is dropped.
TEST(RunLogs, TheLogsFolderIsTheGamesOwnAndStaysBounded) {
    testing_game::temp_dir dir;
    namespace fs = std::filesystem;
    const fs::path save = dir.path / "save", logs = save / "logs", foreign = dir.path / "foreign";
    fs::create_directories(save);
    fs::create_directories(foreign);
    std::ofstream(foreign / "chromafall.log.3") << "someone else's\n";
    std::ofstream(foreign / "chromafall.log") << "someone else's too\n";
    fs::create_directory_symlink(foreign, logs);
    app::options o;
    o.headless = true;
    o.ticks = 5;
    o.save_dir = save.string();
    {
        engine::log_capture log;
        engine::log::to_stderr(false);
        EXPECT_EQ(app::run(o), 0);
        engine::log::to_stderr(true);
        EXPECT_TRUE(log.contains("is not a folder of the game's own")) << (log.lines().empty() ? "" : log.lines()[0]);
    }
    EXPECT_TRUE(fs::is_symlink(logs));
    EXPECT_EQ(testing_game::slurp(foreign / "chromafall.log.3"), "someone else's\n");
    EXPECT_EQ(testing_game::slurp(foreign / "chromafall.log"), "someone else's too\n");
    EXPECT_FALSE(fs::exists(foreign / "chromafall.log.1"));

    fs::remove(logs);
    std::ofstream(logs) << "a file where the folder goes\n";
    engine::log::to_stderr(false);
    EXPECT_EQ(app::run(o), 0);
    engine::log::to_stderr(true);
    EXPECT_EQ(testing_game::slurp(logs), "a file where the folder goes\n");

    fs::remove(logs);
    fs::create_directories(logs);
    std::ofstream(logs / "chromafall.log", std::ios::binary) << std::string(engine::log::file_limit * 3, 'x');
    for (int run = 0; run < 4; ++run) {
        engine::log::to_stderr(false);
        EXPECT_EQ(app::run(o), 0);
        engine::log::to_stderr(true);
        for (const auto& e : fs::directory_iterator(logs))
            EXPECT_LE(fs::file_size(e.path()), engine::log::file_limit) << e.path() << " after run " << run;
    }
}

TEST(RunLogs, ALogFileStopsAtItsLimitAndSaysSo) {
    testing_game::temp_dir dir;
    const auto path = dir.path / "big.log";
    ASSERT_TRUE(engine::log::to_file(path.string(), true, {"an earlier line"}));
    engine::log::to_stderr(false);
    const std::string line(1000, 'x');
    for (std::size_t i = 0; i < engine::log::file_limit / 1000 + 10; ++i) engine::log::line(line);
    engine::log::to_stderr(true);
    engine::log::close_file();
    const std::string text = testing_game::slurp(path);
    EXPECT_LE(text.size(), engine::log::file_limit);
    EXPECT_EQ(text.rfind("an earlier line\n", 0), 0u);
    EXPECT_NE(text.find("log: this file is full"), std::string::npos);
}

}  // namespace
