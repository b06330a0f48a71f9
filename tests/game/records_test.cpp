// Records: the history of matches and the best run, their files, and the best run played back
// through the real application, from the command line and from the start screen's button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "app/run.hpp"
#include "engine/core/log.hpp"
#include "engine/store/settings_format.hpp"
#include "match_fixture.hpp"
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
}

// A run of the application with the save folder of the test.
struct app_run {
    testing_game::temp_dir dir;
    fs::path save() const { return dir.path / "save"; }
    int run(app::options o, const std::string& name) {
        o.headless = true;
        o.save_dir = save().string();
        o.log_file = (dir.path / (name + ".log")).string();
        o.dump_state = (dir.path / (name + ".json")).string();
        engine::log::to_stderr(false);
        const int code = app::run(o);
        engine::log::to_stderr(true);
        return code;
    }
    nlohmann::json dump(const std::string& name) const {
        return nlohmann::json::parse(slurp(dir.path / (name + ".json")));
    }
    std::string log(const std::string& name) const { return slurp(dir.path / (name + ".log")); }
    std::string saved() const {
        std::string all;
        for (const char* f : {"settings.txt", "records.txt", "best_run.txt"}) all += slurp(save() / f) + "\n--\n";
        return all;
    }
    // A match by the smart bot that ends in a new best score, kept as the best run.
    // The seed is one whose match with that hero is lost within the 140 s.
    game::run_recording best_match(int role = 1, std::uint64_t seed = 5) {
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

    // A replay ends with its recording, whether the game over comes later than recorded or
    // earlier (with no revive to follow): it never outlasts it. A limit far past it keeps a
    // fault from hanging the test.
    for (const double part : {0.5, 2.0}) {
        SCOPED_TRACE(part);
        older = best;
        older.ticks = std::uint64_t(double(best.ticks) * part);
        std::erase_if(older.checks, [&](const auto& check) { return check.first > older.ticks; });
        std::ofstream(a.save() / "best_run.txt", std::ios::binary) << older.serialize();
        app::options limited = o;
        limited.seconds = double(best.ticks) * 4 / 60;
        EXPECT_EQ(a.run(limited, "cut"), 1);
        EXPECT_NE(a.log("cut").find("its recording ended at tick " + std::to_string(older.ticks) +
                                    " without its game over"),
                  std::string::npos);
        EXPECT_LT(a.dump("cut")["tick"].get<std::uint64_t>(), older.ticks + 600);
    }

    // One of another rules version is not offered at all.
    older = best;
    older.rules = game::run_recording::rules_version + 1;
    std::ofstream(a.save() / "best_run.txt", std::ios::binary) << older.serialize();
    EXPECT_EQ(a.run(o, "other"), 2);
    EXPECT_NE(a.log("other").find("another version of the game"), std::string::npos);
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
        ASSERT_GE(matches.size(), 2u) << "a session of several matches";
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
            EXPECT_NE(slurp(folder / "replay.log")
                          .find("ended with " + std::to_string(matches[i].score) + " as recorded"),
                      std::string::npos);
        }
    }
}

}  // namespace
