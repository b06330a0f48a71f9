// Records: the history of matches and the best run, their files, and the best run played back
// through the real application, from the command line and from the start screen's button.
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "app/run.hpp"
#include "engine/core/log.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/ui_text.hpp"
#include "engine/store/settings_format.hpp"
#include "app_run.hpp"
#include "match_fixture.hpp"
#include "records/daily.hpp"
#include "records/match_history.hpp"
#include "records/records.hpp"
#include "records/run_recording.hpp"

namespace {

using testing_game::slurp;
namespace fs = std::filesystem;

game::match_entry entry(int score) { return {1798199046 + score, 1 + score % 4, score, score / 7, 3, 5, 12}; }

TEST(MatchHistory, KeepsTheNewestFiftyAndADamagedLineLosesOnlyItself) {
    game::match_history h;
    for (int i = 1; i <= 55; ++i) h.add(entry(i * 10));
    ASSERT_EQ(h.entries().size(), 50u);
    EXPECT_EQ(h.entries().front(), entry(60));
    EXPECT_EQ(h.entries().back(), entry(550));

    std::size_t damaged = 9;
    EXPECT_EQ(game::match_history::parse(h.serialize(), damaged).entries(), h.entries());
    EXPECT_EQ(damaged, 0u);

    std::string text = h.serialize();
    const std::string third = std::to_string(entry(80).date);
    text[text.find(third) + 3] ^= 1;  // a flipped bit in one line
    const auto read = game::match_history::parse(text + "12 1 10", damaged);  // and a last line cut short
    EXPECT_EQ(damaged, 2u);
    ASSERT_EQ(read.entries().size(), 49u);
    for (const auto& e : read.entries()) EXPECT_NE(e.score, 80);

    // Values play cannot give are damage too.
    for (const char* body : {"1 0 10 1 1 1 1", "1 5 10 1 1 1 1", "1 1 -10 1 1 1 1", "1 1 10 1 1 1"}) {
        char check[16];
        std::snprintf(check, sizeof check, " #%08x\n", unsigned(engine::settings_format::crc32(body)));
        game::match_history::parse(std::string("chromafall records 1\n") + body + check, damaged);
        EXPECT_EQ(damaged, 1u) << body;
    }
}

TEST(RunRecording, ReadsBackWholeAndRefusesAnyDamage) {
    game::run_recording r;
    r.role = 3;
    r.score = 4210;
    r.ticks = 5712;
    r.rules_random = {1, 2, 0xffffffffffffffffull, 4};
    r.effects_random = {5, 6, 7, 8};
    r.checks = {{60, 0}, {120, 30}};
    r.inputs = "12 run 1\n40 jump press\n";
    std::string error;
    const std::string text = r.serialize();
    const auto back = game::run_recording::parse(text, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->serialize(), text);
    EXPECT_EQ(back->rules_random, r.rules_random);
    EXPECT_EQ(back->inputs, r.inputs);

    for (std::size_t at : {std::size_t(3), text.find("4210") + 1, text.find("jump"), text.size() - 3}) {
        std::string bad = text;
        bad[at] ^= 4;
        EXPECT_FALSE(game::run_recording::parse(bad, error)) << at;
    }
    EXPECT_FALSE(game::run_recording::parse(text.substr(0, text.size() / 2), error));
    EXPECT_FALSE(game::run_recording::parse("", error));

    // No more inputs than a recording holds: a longer one is refused, so reading and replaying
    // a best run takes bounded memory.
    for (const std::size_t lines : {game::run_recording::most_lines, game::run_recording::most_lines + 1}) {
        game::run_recording longest = r;
        longest.inputs.clear();
        for (std::size_t i = 0; i < lines; ++i) longest.inputs += std::to_string(i + 1) + " run 1\n";
        EXPECT_LE(longest.serialize().size(), game::run_recording::most_bytes);
        EXPECT_EQ(game::run_recording::parse(longest.serialize(), error).has_value(),
                  lines == game::run_recording::most_lines)
            << lines;
    }
}

// A run of the application with the save folder of the test.
struct app_run : testing_game::app_run {
    std::string saved() const {
        std::string all;
        for (const char* f : {"settings.txt", "records.txt", "best_run.txt"}) all += slurp(save() / f) + "\n--\n";
        return all;
    }
    // A match by the smart bot that ends in a new best score, kept as the best run.
    // The seed is one whose match with that hero is lost within the 140 s.
    game::run_recording best_match(int role = 1, std::uint64_t seed = 14) {
        app::options o;
        o.quick_play = role;
        o.bot = "smart";
        o.seed = seed;
        o.seed_given = true;
        o.seconds = 140;
        EXPECT_EQ(run(o, "match"), 0);
        EXPECT_NE(log("match").find("a new best run"), std::string::npos);
        std::string error;
        auto best = game::run_recording::parse(slurp(save() / "best_run.txt"), error);
        EXPECT_TRUE(best) << error;
        return best ? *best : game::run_recording{};
    }
};

TEST(BestRun, ReplayedFromTheCommandLineItEndsWithItsScoreAndSavesNothing) {
    app_run a;
    const game::run_recording best = a.best_match();
    ASSERT_GT(best.score, 0);
    EXPECT_EQ(a.dump("match")["best_score"], best.score);
    const std::string before = a.saved();

    app::options o;
    o.replay_best = true;
    EXPECT_EQ(a.run(o, "replay"), 0);
    EXPECT_NE(a.log("replay").find("replay: the best run ended with " + std::to_string(best.score) + " as recorded"),
              std::string::npos);
    EXPECT_EQ(a.dump("replay")["score"], best.score);
    EXPECT_EQ(a.saved(), before) << "a replay changes nothing saved";

    // A recording this version no longer plays the same is told apart: here its checks are
    // moved, as a change of the rules would move them.
    game::run_recording older = best;
    for (auto& check : older.checks) check.second += 10;
    std::ofstream(a.save() / "best_run.txt", std::ios::binary) << older.serialize();
    EXPECT_EQ(a.run(o, "older"), 1);
    EXPECT_NE(a.log("older").find("no longer plays the same"), std::string::npos);

    // A replay ends with its recording, whatever its ticks line declares: where the game over
    // comes later than declared, at the declared tick; where it comes earlier with no input
    // left (no revive to follow), at that game over, not at the declared tick, however far.
    // A limit far past it keeps a fault from hanging the test.
    struct declared_case {
        std::uint64_t ticks;
        std::string told;
    };
    const std::string ended = "it ended with " + std::to_string(best.score) + " at tick " + std::to_string(best.ticks);
    for (const declared_case& c :
         {declared_case{best.ticks / 2,
                        "its recording ended at tick " + std::to_string(best.ticks / 2) + " without its game over"},
          declared_case{best.ticks * 2, ended}, declared_case{UINT64_MAX, ended}}) {
        SCOPED_TRACE(c.ticks);
        older = best;
        older.ticks = c.ticks;
        std::erase_if(older.checks, [&](const auto& check) { return check.first > older.ticks; });
        std::ofstream(a.save() / "best_run.txt", std::ios::binary) << older.serialize();
        app::options limited = o;
        limited.seconds = double(best.ticks) * 4 / 60;
        EXPECT_EQ(a.run(limited, "cut"), 1);
        EXPECT_NE(a.log("cut").find(c.told), std::string::npos) << a.log("cut");
        EXPECT_LT(a.dump("cut")["tick"].get<std::uint64_t>(), std::min(older.ticks, best.ticks) + 600);
    }

    // One larger than a recording can be is not even read whole.
    std::ofstream(a.save() / "best_run.txt", std::ios::binary)
        << best.serialize() << std::string(game::run_recording::most_bytes, '#');
    EXPECT_EQ(a.run(o, "huge"), 2);
    EXPECT_NE(a.log("huge").find("cannot be played: too large"), std::string::npos);

    // One of another rules version is not offered at all.
    older = best;
    older.rules = game::run_recording::rules_version + 1;
    std::ofstream(a.save() / "best_run.txt", std::ios::binary) << older.serialize();
    EXPECT_EQ(a.run(o, "other"), 2);
    EXPECT_NE(a.log("other").find("another version of the game"), std::string::npos);
}

// Watching the best run from the command line writes nothing at all: not in a folder holding the
// best run alone (no settings, no backup, no log), and not a best score raised by its file's
// score line, which the replay then shows the run does not reach.
TEST(BestRun, ReplayedFromTheCommandLineItWritesNothingAtAll) {
    app_run a;
    game::run_recording best = a.best_match();
    const fs::path alone = a.dir.path / "alone";
    fs::create_directories(alone);
    best.score += 1000;
    const std::string raised = best.serialize();
    std::ofstream(alone / "best_run.txt", std::ios::binary) << raised;
    // Every file and folder under `dir` with the hash of its text (folders: 0).
    auto listing = [](const fs::path& dir) {
        std::map<std::string, std::size_t> files;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            files[fs::relative(e.path(), dir).string()] =
                e.is_regular_file() ? std::hash<std::string>{}(slurp(e.path())) : 0;
        return files;
    };
    app::options o;
    o.replay_best = true;
    o.headless = true;
    o.save_dir = alone.string();
    o.seconds = double(best.ticks) * 2 / 60;  // a fault must not hang the test
    engine::log::to_stderr(false);
    EXPECT_EQ(app::run(o), 1) << "the raised score is not reached";
    engine::log::to_stderr(true);
    EXPECT_EQ(listing(alone), (std::map<std::string, std::size_t>{{"best_run.txt", std::hash<std::string>{}(raised)}}));

    std::ofstream(a.save() / "best_run.txt", std::ios::binary) << raised;
    const auto before = listing(a.save());
    app::options in_save;
    in_save.replay_best = true;
    in_save.seconds = o.seconds;
    EXPECT_EQ(a.run(in_save, "raised"), 1);
    EXPECT_EQ(listing(a.save()), before) << "the best score stays as it was saved";
}

// From the start screen's button: played to its end, or left with a key, it comes back to the
// start screen with the gold, the best score and the records as they were.
TEST(BestRun, WatchedFromTheStartScreenAndLeftWithAKeyOrAtItsEnd) {
    app_run a;
    const game::run_recording best = a.best_match();
    const std::string before = a.saved();
    const auto money = a.dump("match")["money"];
    struct watch_case {
        const char* name;
        const char* script;
        double seconds;
        bool to_the_end;
    };
    const watch_case cases[] = {
        {"left", "60 tap 1090 98\n900 key x press\n902 key x release\n", 20, false},
        {"to the end", "60 tap 1090 98\n", 140, true},
    };
    for (const watch_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(a.dir.path / "watch.txt") << c.script;
        app::options o;
        o.replay = (a.dir.path / "watch.txt").string();
        o.seconds = c.seconds;
        EXPECT_EQ(a.run(o, "watch"), 0);
        const auto end = a.dump("watch");
        EXPECT_EQ(end["front_end"]["screen"], "start");
        EXPECT_TRUE(end["player"].is_null()) << "the replayed match is gone";
        EXPECT_EQ(end["money"], money);
        EXPECT_EQ(end["best_score"], best.score);
        const std::string log = a.log("watch");
        EXPECT_NE(log.find("replay: the best run, hero 1"), std::string::npos);
        EXPECT_EQ(log.find("ended with " + std::to_string(best.score) + " as recorded") != std::string::npos,
                  c.to_the_end);
        EXPECT_EQ(a.saved(), before);
    }
}

// Left with a key, the start screen takes presses again, and the hero chosen is the one chosen
// before watching, not the best run's.
TEST(BestRun, AfterWatchingTheStartScreenWorksWithTheHeroChosenBefore) {
    app_run a;
    const game::run_recording best = a.best_match(2, 4);
    ASSERT_EQ(best.role, 2);
    std::ofstream(a.dir.path / "watch.txt") << "60 tap 1090 98\n900 key x press\n902 key x release\n"
                                               "1000 tap 640 400\n1100 tap 640 630\n";
    app::options o;
    o.replay = (a.dir.path / "watch.txt").string();
    o.seconds = 20;
    EXPECT_EQ(a.run(o, "watch"), 0);
    const auto end = a.dump("watch");
    EXPECT_EQ(end["front_end"]["screen"], "playing") << "PLAY and START were pressed";
    EXPECT_EQ(end["front_end"]["player_selective"], 1);
    ASSERT_FALSE(end["player"].is_null());
    EXPECT_EQ(end["player"]["role"], 1);
}

// A replay left at an awkward moment comes back to a start screen that works: a key in its
// first half second (the start screen still fading out), or just after its hero's death (the
// game-over wait due). Its touch controls go with it, and the revive bar's flag stays set.
TEST(BestRun, LeftAtAnyMomentItComesBackToAWorkingStartScreen) {
    app_run a;
    const game::run_recording best = a.best_match();
    const std::uint64_t death = 61 + best.ticks;  // the tap on tick 60 starts the replay's match
    const auto unlocked = a.dump("match")["front_end"]["unlocked"];
    {
        std::ofstream(a.dir.path / "dying.txt") << "60 tap 1090 98\n";
        app::options o;
        o.replay = (a.dir.path / "dying.txt").string();
        o.ticks = death + 30;
        EXPECT_EQ(a.run(o, "dying"), 0);
        EXPECT_EQ(a.dump("dying")["front_end"]["screen"], "dying") << "the moment the case below leaves at";
    }
    struct leave_case {
        const char* name;
        std::uint64_t key_at;
    };
    const leave_case cases[] = {{"in its first half second", 75}, {"just after the death", death + 30}};
    for (const leave_case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint64_t play_at = c.key_at + 240;  // PLAY, once the start screen is back
        std::ofstream(a.dir.path / "leave.txt") << "60 tap 1090 98\n"
                                                << c.key_at << " key x press\n"
                                                << c.key_at + 1 << " key x release\n"
                                                << play_at << " tap 640 400\n";
        app::options o;
        o.replay = (a.dir.path / "leave.txt").string();
        o.ticks = play_at + 180;
        EXPECT_EQ(a.run(o, "leave"), 0);
        const auto end = a.dump("leave");
        EXPECT_EQ(end["front_end"]["screen"], "roles") << "PLAY worked on the start screen";
        EXPECT_EQ(end["front_end"]["game_over_panel"], false);
        EXPECT_EQ(end["front_end"]["touch_controls"], 0);
        EXPECT_EQ(end["front_end"]["isStart"], true);
        EXPECT_EQ(end["front_end"]["unlocked"], unlocked) << "the hero screen shows the progress";
    }
}

// A run revived after a video is kept whole: its recording carries the host's answer, which the
// replay gives again at the same tick without asking for a video.
TEST(BestRun, ARevivedRunReplaysThroughItsRevive) {
    app_run a;
    std::ostringstream script;  // PLAY, START, shots, a death by the development key M, CONTINUE
    script << "70 tap 640 400\n200 tap 640 630\n";
    auto shots = [&](int from, int to) {
        for (int t = from; t < to; t += 15) script << t << " key j press\n" << t + 2 << " key j release\n";
    };
    auto death = [&](int at) {
        for (int i = 0; i < 5; ++i) script << at + 10 * i << " key m press\n" << at + 10 * i + 2 << " key m release\n";
    };
    shots(300, 1100);
    death(1200);
    script << "1430 tap 670 506\n";
    shots(1700, 2300);
    death(2400);
    std::ofstream(a.dir.path / "revive.txt") << script.str();
    app::options o;
    o.dev = true;
    o.seed = 3;
    o.seed_given = true;
    o.adverts = "grant";
    o.replay = (a.dir.path / "revive.txt").string();
    o.seconds = 50;
    ASSERT_EQ(a.run(o, "match"), 0);
    std::string error;
    const auto best = game::run_recording::parse(slurp(a.save() / "best_run.txt"), error);
    ASSERT_TRUE(best) << error;
    EXPECT_NE(best->inputs.find("host SetReviveRole"), std::string::npos);
    EXPECT_EQ(a.dump("match")["best_score"], best->score);
    const std::string before = a.saved();

    app::options again;
    again.replay_best = true;
    again.adverts = "grant";
    EXPECT_EQ(a.run(again, "replay"), 0);
    const std::string log = a.log("replay");
    EXPECT_NE(log.find("ended with " + std::to_string(best->score) + " as recorded"), std::string::npos);
    EXPECT_NE(log.find("复活角色1"), std::string::npos) << "revived";
    EXPECT_EQ(log.find("advert stand-in: reviveRole"), std::string::npos) << "no video asked for";
    EXPECT_EQ(a.saved(), before);

    // Its revive line taken out (the check sealed again), the replay ends where its inputs do,
    // at the game over it is no longer revived from, not thousands of ticks later.
    game::run_recording unrevived = *best;
    const std::size_t host = unrevived.inputs.find("host SetReviveRole");
    const std::size_t line = unrevived.inputs.rfind('\n', host) + 1;
    unrevived.inputs.erase(line, unrevived.inputs.find('\n', host) + 1 - line);
    std::ofstream(a.save() / "best_run.txt", std::ios::binary) << unrevived.serialize();
    app::options limited = again;
    limited.seconds = double(best->ticks) * 4 / 60;
    EXPECT_EQ(a.run(limited, "unrevived"), 1);
    EXPECT_NE(a.log("unrevived").find("its inputs ended at a game over"), std::string::npos) << a.log("unrevived");
    EXPECT_LT(a.dump("unrevived")["tick"].get<std::uint64_t>(), best->ticks + 600);
}

// Every match of a session, the first or a later one, with revives or without, replays from its
// file to the score it reached: nothing a match plays by is left over from the matches before it.
TEST(BestRun, EveryMatchOfALongSessionReplaysFromItsFile) {
    struct session_case {
        const char* name;
        const char* adverts;
        std::uint64_t seed;
    };
    const session_case cases[] = {{"no videos", "", 27}, {"revives and unlocks by the stand-in", "grant", 21}};
    for (const session_case& c : cases) {
        SCOPED_TRACE(c.name);
        app_run a;
        std::vector<game::run_recording> matches;
        game::records().set_observer([&](const game::run_recording& r) { matches.push_back(r); });
        app::options o;
        o.bot = "smart";
        o.adverts = c.adverts;
        o.seed = c.seed;
        o.seed_given = true;
        o.seconds = 1500;
        const int code = a.run(o, "session");
        game::records().set_observer({});
        ASSERT_EQ(code, 0);
        ASSERT_GE(matches.size(), 2u) << "a session of several matches (a revived one ends at each game over)";
        if (*c.adverts) {
            const bool revived = std::any_of(matches.begin(), matches.end(), [](const game::run_recording& r) {
                return r.inputs.find("host SetReviveRole") != std::string::npos;
            });
            EXPECT_TRUE(revived) << "the bot asks for revives and the stand-in grants them";
        }
        for (std::size_t i = 0; i < matches.size(); ++i) {
            SCOPED_TRACE("match " + std::to_string(i + 1) + " of " + std::to_string(matches.size()));
            const fs::path folder = a.dir.path / ("replay" + std::to_string(i));
            fs::create_directories(folder);
            std::ofstream(folder / "best_run.txt", std::ios::binary) << matches[i].serialize();
            app::options r;
            r.headless = true;
            r.replay_best = true;
            r.adverts = c.adverts;
            r.save_dir = folder.string();
            r.log_file = (folder / "replay.log").string();
            engine::log::to_stderr(false);
            const int replayed = app::run(r);
            engine::log::to_stderr(true);
            EXPECT_EQ(replayed, 0);
            EXPECT_NE(
                slurp(folder / "replay.log").find("ended with " + std::to_string(matches[i].score) + " as recorded"),
                std::string::npos);
        }
    }
}

// The best score, the best run and its record on disk agree at every moment a kill could come:
// the best score reaches the disk first, then the records; the panel still shows the old best
// until it crowns the new one. The writers are made to catch up at moments along the way.
class BestOnDisk : public testing_game::game_fixture {
protected:
    void SetUp() override {
        game_fixture::SetUp();
        game::records().open(save.path.string());
    }
    void TearDown() override {
        game::records().flush();
        game::records().open("");
        game_fixture::TearDown();
    }
    // The best score and the best run's score as the disk holds them now (0 when absent).
    std::pair<int, int> on_disk() {
        const auto values = engine::settings_format::parse(slurp(save.path / "settings.txt")).values;
        const auto best = values.find("score_max");
        std::string error;
        const auto run = game::run_recording::parse(slurp(save.path / "best_run.txt"), error);
        return {best == values.end() ? 0 : best->second, run ? run->score : 0};
    }
};

TEST_F(BestOnDisk, NoMomentHoldsABestRunAheadOfTheBestScore) {
    engine::settings().set_int("score_max", 5000);
    engine::settings().flush();
    start_match(1);
    ticks(30);
    progress()->add_score(9900, false, false);
    player()->GOD_bool = false;
    player()->Die();
    for (int t = 0; t < 300; ++t) {
        SCOPED_TRACE(t);
        ticks(1);
        if (t % 7 == 3) game::records().flush();
        const auto [best, run] = on_disk();
        EXPECT_LE(run, best) << "a best run better than the saved best";
        if (t == 150) {
            EXPECT_EQ(widget("gameover/window/best")->get_component<engine::ui_text>()->text, "5000");
        }
    }
    game::records().flush();
    EXPECT_EQ(on_disk(), std::make_pair(9900, 9900));
    EXPECT_EQ(game::records().history().entries().back().score, 9900);
}

// A folder left by a kill between the two (an older game saved the run first): the run shows
// the score was reached, and a later, lower best can no longer replace it.
TEST_F(BestOnDisk, ABestRunAheadOfTheBestScoreRaisesIt) {
    engine::settings().set_int("score_max", 5000);
    engine::settings().flush();
    game::run_recording run;
    run.score = 9900;
    run.ticks = 600;
    std::ofstream(save.path / "best_run.txt", std::ios::binary) << run.serialize();
    game::records().open(save.path.string());
    EXPECT_EQ(engine::settings().get_int("score_max", 0), 9900);
    EXPECT_TRUE(log.contains("the best score is 9900 again"));
    engine::settings().flush();
    EXPECT_EQ(on_disk(), std::make_pair(9900, 9900));
}

// Progress that cannot be saved is a failure said plainly: the exit tries again, then the run
// ends with code 1 and the reason (here every write of the settings finds a folder in the way).
TEST(SaveFailure, ProgressThatCannotBeSavedEndsTheRunWithCode1) {
    app_run a;
    fs::create_directories(a.save() / "settings.txt.tmp" / "in-the-way");
    app::options o;
    o.quick_play = 1;
    o.bot = "smart";
    o.seed = 5;
    o.seed_given = true;
    o.seconds = 40;  // coins are picked up: gold to save
    EXPECT_EQ(a.run(o, "blocked"), 1);
    EXPECT_NE(a.log("blocked").find("settings: cannot save"), std::string::npos);

    fs::remove_all(a.save() / "settings.txt.tmp");
    EXPECT_EQ(a.run(o, "free"), 0);
}

// Records that cannot be saved (folders where their new files go) are told on the terminal one
// failure a line, each with its prefix and each once, and the run ends with code 1.
TEST(SaveFailure, RecordsThatCannotBeSavedAreToldALineEachOnce) {
    app_run a;
    fs::create_directories(a.save() / "records.txt.tmp" / "in-the-way");
    fs::create_directories(a.save() / "best_run.txt.tmp" / "in-the-way");
    app::options o;
    o.quick_play = 1;
    o.bot = "smart";
    o.seed = 14;  // as best_match: lost within the 140 s
    o.seed_given = true;
    o.seconds = 140;  // lost within it: the records and a best run to save
    EXPECT_EQ(a.run(o, "blocked"), 1);
    std::istringstream lines(a.log("blocked"));
    std::set<std::string> seen;
    int told = 0;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_FALSE(line.empty()) << "a blank line in the log";
        if (line.find("Is a directory") == std::string::npos) continue;  // a write's failure
        ++told;
        EXPECT_EQ(line.rfind("records: cannot save ", 0), 0u) << line;
        EXPECT_TRUE(seen.insert(line).second) << "told twice: " << line;
    }
    EXPECT_GT(told, 0);
}

// Something not a regular file at any saved name (a folder, a link to a file elsewhere, a named
// pipe) is treated alike: the start neither hangs nor fails, the log names the file and what is
// there, it is left exactly as it was (a link's target too), and the run ends with code 1 and a
// line saying that file was not saved.
TEST(SaveFailure, ANonFileAtAnySavedNameIsLeftAsItIsAndEndsTheRunWithCode1) {
    const std::vector<std::string> names = {
        "settings.txt",     "settings.txt.backup", "controls.txt",
        "records.txt",      "best_run.txt",        game::records_keeper::daily_file_name(game::daily_date::today()),
        "board_player.txt", "board_queue.txt"};
    const std::vector<std::string> kinds = {"a directory", "a link", "a named pipe"};
    for (const std::string& name : names) {
        for (const std::string& kind : kinds) {
            SCOPED_TRACE(name + " is " + kind);
            app_run a;
            const fs::path at = a.save() / name, elsewhere = a.dir.path / "elsewhere.txt";
            fs::create_directories(a.save());
            if (kind == "a directory") {
                fs::create_directories(at / "theirs");
            } else if (kind == "a link") {
                std::ofstream(elsewhere) << "not the game's";
                fs::create_symlink(elsewhere, at);
            } else {
                ASSERT_EQ(mkfifo(at.c_str(), 0600), 0);
            }
            app::options o;
            o.quick_play = 1;
            o.ticks = 30;
            testing::internal::CaptureStderr();
            const int code = a.run(o, "run");
            const std::string told = testing::internal::GetCapturedStderr();
            EXPECT_EQ(code, 1);
            EXPECT_NE(
                told.find(at.string() + " is " + kind + ", not a regular file: it is left as it is and not saved"),
                std::string::npos)
                << told;
            EXPECT_NE(a.log("run").find(at.string() + " (it is " + kind + ", not a regular file"), std::string::npos)
                << a.log("run");
            const auto status = fs::symlink_status(at);
            if (kind == "a directory") {
                EXPECT_TRUE(fs::is_directory(status));
                EXPECT_TRUE(fs::is_directory(at / "theirs"));
            } else if (kind == "a link") {
                ASSERT_TRUE(fs::is_symlink(status));
                EXPECT_EQ(fs::read_symlink(at), elsewhere);
                EXPECT_EQ(slurp(elsewhere), "not the game's");
            } else {
                EXPECT_TRUE(fs::is_fifo(status));
            }
        }
    }
}

}  // namespace
