// The log lines long tests read: the saved progress as it changes, live objects and heap.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "app/run.hpp"
#include "engine/core/log.hpp"
#include "match_fixture.hpp"

namespace {

std::vector<std::string> lines_starting(const std::string& text, const std::string& start) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(start, 0) == 0) out.push_back(line);
    return out;
}

// A progress line without its time.
std::string values_of(const std::string& line) { return line.substr(0, line.find(" wall_ms")); }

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
    const std::regex line(R"(progress: money=(-?\d+) score_max=-?\d+ player0=1 player1=-?\d+ player2=-?\d+ )"
                          R"(player3=-?\d+ wall_ms=(\d+))");
    EXPECT_EQ(values_of(progress[0]), "progress: money=10 score_max=-1 player0=1 player1=-1 player2=-1 player3=-1")
        << "a fresh folder reads back as the defaults";
    std::string money;
    unsigned long long wall = 0;
    for (std::size_t i = 0; i < progress.size(); ++i) {
        SCOPED_TRACE(progress[i]);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(progress[i], m, line));
        if (i > 0) {
            EXPECT_NE(values_of(progress[i]), values_of(progress[i - 1]));
        }
        EXPECT_GE(std::stoull(m[2]), wall);
        wall = std::stoull(m[2]);
        money = m[1];
    }
    const std::string saved = testing_game::slurp(dir.path / "save" / "settings.txt");
    EXPECT_NE(saved.find("\nmoney=" + money + " "), std::string::npos) << "the last line is what was saved";

    const auto stats = lines_starting(log, "stats: ");
    ASSERT_EQ(stats.size(), 3u) << "at 50, 100 and 150 s";
    for (const auto& s : stats)
        EXPECT_TRUE(std::regex_match(s, std::regex(R"(stats: objects=[1-9]\d* heap=[1-9]\d*)"))) << s;
}

}  // namespace
