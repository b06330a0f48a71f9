// The daily challenge played through the real application: its match comes from its day alone,
// and the best daily of each day is kept in the save folder like the best run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/options.hpp"
#include "app/run.hpp"
#include "engine/core/log.hpp"
#include "app_run.hpp"
#include "match_fixture.hpp"
#include "records/daily.hpp"
#include "records/records.hpp"
#include "records/run_recording.hpp"

namespace {

namespace fs = std::filesystem;
using testing_game::slurp;

using daily_run = testing_game::app_run;

app::options daily(const std::string& date, std::uint64_t seed, const std::string& bot, double seconds) {
    app::options o;
    o.daily = date;
    o.seed = seed;
    o.seed_given = true;
    o.bot = bot;
    o.seconds = seconds;
    return o;
}

TEST(DailyRun, TheSameDayPlaysTheSameMatchWhateverTheSeedAndAnotherDayAnother) {
    daily_run a;
    // The floor and the blocks fallen by 20 s with nobody touching anything.
    auto field = [&](const std::string& date, std::uint64_t seed, const std::string& name) {
        EXPECT_EQ(a.run(daily(date, seed, "idle", 20), name), 0);
        const auto d = a.dump(name);
        EXPECT_EQ(d["front_end"]["screen"], "playing");
        return d["blocks"].dump() + " mode " + d["mode"].dump();
    };
    const std::string first = field("2027-01-05", 1, "a");
    EXPECT_EQ(field("2027-01-05", 987654321, "b"), first);
    EXPECT_NE(field("2027-01-06", 1, "c"), first);

    // A whole match lost: its recording holds its day and the streams of that day.
    ASSERT_EQ(a.run(daily("2027-01-05", 7, "random", 120), "lost"), 0);
    std::string error;
    const auto run = game::run_recording::parse(slurp(a.save() / "daily-2027-01-05.txt"), error);
    ASSERT_TRUE(run) << error;
    const auto day = *game::daily_date::parse("2027-01-05");
    EXPECT_EQ(run->daily, day);
    EXPECT_EQ(std::pair(run->rules_random, run->effects_random), game::daily_streams(day));
}

TEST(DailyRun, EachDaysBestIsKeptReadBackAndBeatenOnlyByMore) {
    daily_run a;
    ASSERT_EQ(a.run(daily("2027-01-05", 1, "random", 120), "first"), 0);
    ASSERT_NE(a.log("first").find("a new best daily of 2027-01-05"), std::string::npos);
    const std::string kept = slurp(a.save() / "daily-2027-01-05.txt");
    std::string error;
    const int score = game::run_recording::parse(kept, error)->score;
    ASSERT_GT(score, 0);

    // The same day again plays the same match to the same score: no new best, the file as it was.
    ASSERT_EQ(a.run(daily("2027-01-05", 2, "random", 120), "again"), 0);
    EXPECT_EQ(a.log("again").find("a new best daily"), std::string::npos);
    EXPECT_EQ(slurp(a.save() / "daily-2027-01-05.txt"), kept);

    game::records_keeper keeper;
    keeper.open(a.save().string(), true);
    const auto day = *game::daily_date::parse("2027-01-05");
    ASSERT_TRUE(keeper.daily_best(day));
    EXPECT_EQ(keeper.daily_best(day)->score, score);
    EXPECT_FALSE(keeper.daily_best(day.next()));

    // A damaged file, or another day's run under a day's name, is not taken for that day's best.
    std::ofstream(a.save() / "daily-2027-01-06.txt", std::ios::binary) << kept;
    std::string damaged = kept;
    damaged[damaged.find("score")] = 'S';
    std::ofstream(a.save() / "daily-2027-01-07.txt", std::ios::binary) << damaged;
    keeper.open(a.save().string(), true);
    EXPECT_FALSE(keeper.daily_best(day.next()));
    EXPECT_FALSE(keeper.daily_best(day.next().next()));
}

TEST(DailyRun, TheFolderKeepsTheNewestDaysOnly) {
    testing_game::temp_dir dir;
    auto day = *game::daily_date::parse("2026-11-20");
    for (std::size_t i = 0; i < game::records_keeper::dailies_kept + 3; ++i, day = day.next())
        std::ofstream(dir.path / game::records_keeper::daily_file_name(day)) << "x";
    std::ofstream(dir.path / "daily-notes.txt") << "not a day's";
    game::records_keeper keeper;
    keeper.open(dir.path.string());
    std::size_t left = 0;
    for (const auto& e : fs::directory_iterator(dir.path)) left += e.path().filename().string().starts_with("daily-");
    EXPECT_EQ(left, game::records_keeper::dailies_kept + 1);
    EXPECT_FALSE(fs::exists(dir.path / "daily-2026-11-20.txt"));
    EXPECT_TRUE(fs::exists(dir.path / "daily-notes.txt"));
    keeper.open("");
}

}  // namespace
