// The board server's parts on their own: names, run checks, rate limits, the replay queue and
// the SQLite store's ranks.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <latch>

#include "records/daily.hpp"
#include "records/run_recording.hpp"
#include "server/board_store.hpp"
#include "server/players.hpp"
#include "server/rate_limit.hpp"
#include "server/verifier.hpp"
#include "server/verify_queue.hpp"

namespace {

using namespace board;

TEST(BoardNames, CheckedAndTrimmed) {
    const struct {
        const char* given;
        const char* kept;  // nullptr: refused
    } cases[] = {
        {"Ann", "Ann"},
        {"  Ann Lee  ", "Ann Lee"},
        {"O'Neil-2_x.!", "O'Neil-2_x.!"},
        {"Zoë Ångström", "Zoë Ångström"},
        {"sixteen chars ok", "sixteen chars ok"},
        {"seventeen chars x", nullptr},
        {"", nullptr},
        {"   ", nullptr},
        {"<b>", nullptr},
        {"a&b", nullptr},
        {"tab\there", nullptr},
        {"quote\"", nullptr},
        {"\xC3", nullptr},  // cut UTF-8
        {"\xC0\x80", nullptr},  // an overlong NUL
        {"a\xC3\x97"
         "b",
         nullptr},  // ×
    };
    for (const auto& c : cases) {
        const auto got = clean_name(c.given);
        if (c.kept) {
            ASSERT_TRUE(got) << c.given;
            EXPECT_EQ(*got, c.kept);
        } else {
            EXPECT_FALSE(got) << c.given;
        }
    }
    EXPECT_TRUE(valid_player_id(std::string(32, 'a')));
    EXPECT_FALSE(valid_player_id(std::string(32, 'A')));
    EXPECT_FALSE(valid_player_id(std::string(31, 'a')));
    EXPECT_TRUE(valid_secret(std::string(64, '0')));
    EXPECT_FALSE(valid_secret(std::string(63, '0') + "g"));
    EXPECT_EQ(sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_TRUE(same_hash("abc", "abc"));
    EXPECT_FALSE(same_hash("abc", "abd"));
}

game::run_recording a_run() {
    game::run_recording r;
    r.role = 2;
    r.score = 120;
    r.ticks = 900;
    r.rules_random = engine::random_stream(5).state();
    r.effects_random = engine::random_stream(6).state();
    r.checks = {{60, 0}};
    r.inputs = "10 run 1\n700 jump press\n";
    return r;
}

TEST(BoardRunChecks, RefusedWithTheirReasons) {
    const game::daily_date today = *game::daily_date::parse("2027-01-05");
    auto daily_of = [](const char* day) {
        game::run_recording r = a_run();
        r.daily = game::daily_date::parse(day);
        std::tie(r.rules_random, r.effects_random) = game::daily_streams(*r.daily);
        return r;
    };
    game::run_recording wrong_seed = daily_of("2027-01-05");
    wrong_seed.rules_random = daily_of("2027-01-04").rules_random;
    game::run_recording other_rules = a_run(), dev = a_run(), long_after = a_run(), nothing = a_run();
    other_rules.rules = game::run_recording::rules_version + 1;
    dev.dev = true;
    long_after.ticks = 700 + most_ticks_after_inputs + 1;
    nothing.score = 0;
    const std::string good = a_run().serialize();
    std::string flipped = good;
    flipped[flipped.find("score 120") + 6] = '9';
    const struct {
        const char* what;
        std::string text;
        int status;  // 0: taken
        const char* reason;
    } cases[] = {
        {"an all-time run", good, 0, ""},
        {"today's daily", daily_of("2027-01-05").serialize(), 0, ""},
        {"yesterday's daily", daily_of("2027-01-04").serialize(), 0, ""},
        {"the day before", daily_of("2027-01-03").serialize(), 422, "The daily of 2027-01-03 is closed"},
        {"tomorrow's", daily_of("2027-01-06").serialize(), 422, "is closed"},
        {"another day's seed", wrong_seed.serialize(), 422, "not played on the daily's seed of 2027-01-05"},
        {"other rules", other_rules.serialize(), 422, "another version of the game"},
        {"the development keys", dev.serialize(), 422, "development keys"},
        {"a game over long after the inputs", long_after.serialize(), 422, "long after its last input"},
        {"no score", nothing.serialize(), 422, "scored nothing"},
        {"cut short", good.substr(0, good.size() - 5), 400, "The run is damaged"},
        {"one byte changed", flipped, 400, "damaged"},
        {"a NUL", good + std::string(1, '\0'), 400, "NUL"},
        {"too large", std::string(game::run_recording::most_bytes + 1, 'x'), 413, "larger than the game records"},
    };
    for (const auto& c : cases) {
        refusal why;
        const auto checked = check_run(c.text, today, why);
        if (c.status == 0) {
            EXPECT_TRUE(checked) << c.what << ": " << why.reason;
        } else {
            EXPECT_FALSE(checked) << c.what;
            EXPECT_EQ(why.status, c.status) << c.what;
            EXPECT_NE(why.reason.find(c.reason), std::string::npos) << c.what << ": " << why.reason;
        }
    }
}

TEST(BoardRunChecks, TheReplayEndsWhereTheInputsEnd) {
    refusal why;
    game::run_recording r = a_run();
    auto checked = check_run(r.serialize(), game::daily_date::today(), why);
    ASSERT_TRUE(checked);
    EXPECT_EQ(checked->last_input_tick, 700u);
    const std::uint64_t bound = replay_tick_bound(*checked);
    EXPECT_GT(bound, r.ticks);
    EXPECT_LT(bound, r.ticks + 60);
    // A file that claims a longer match than its inputs allow is bounded by its inputs.
    checked->run.ticks = 1000000;
    EXPECT_LT(replay_tick_bound(*checked), 700 + most_ticks_after_inputs + 60);
}

TEST(BoardRateLimit, BucketsFillAgainWithTime) {
    auto now = rate_limit::clock::time_point{};
    rate_limit limit(6, [&] { return now; });  // six a minute: one every ten seconds
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(limit.take("a")) << i;
    EXPECT_FALSE(limit.take("a"));
    EXPECT_TRUE(limit.take("b")) << "each key has its own bucket";
    now += std::chrono::seconds(9);
    EXPECT_FALSE(limit.take("a"));
    now += std::chrono::seconds(1);
    EXPECT_TRUE(limit.take("a"));
    EXPECT_FALSE(limit.take("a"));
    now += std::chrono::hours(1);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(limit.take("a")) << "a full bucket, no more: " << i;
    EXPECT_FALSE(limit.take("a"));
    rate_limit none(0);
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(none.take("a"));
}

TEST(BoardVerifyQueue, AFloodIsTurnedAwayOnceTheQueueIsFull) {
    verify_queue queue(1, 2);
    std::promise<void> release;
    std::shared_future<void> go = release.get_future().share();
    std::latch started(1);
    std::atomic<int> done{0};
    ASSERT_TRUE(queue.try_push([&] {
        started.count_down();
        go.wait();
        ++done;
    }));
    started.wait();  // the one worker is busy
    EXPECT_TRUE(queue.try_push([&] { ++done; }));
    EXPECT_TRUE(queue.try_push([&] { ++done; }));
    EXPECT_FALSE(queue.try_push([&] { ++done; })) << "two wait already";
    EXPECT_EQ(queue.waiting(), 2u);
    // Dropped, a waiting job is destroyed unrun: whoever waits on it learns so.
    auto never = std::make_shared<std::promise<int>>();
    std::future<int> told = never->get_future();
    queue.drop_waiting();
    EXPECT_EQ(queue.waiting(), 0u);
    EXPECT_TRUE(queue.try_push([&done, held = std::move(never)] { ++done; }));
    EXPECT_TRUE(queue.try_push([&] { ++done; }));
    queue.drop_waiting();
    EXPECT_THROW(told.get(), std::future_error);
    release.set_value();
    std::latch drained(1);
    while (!queue.try_push([&] { drained.count_down(); })) {}
    drained.wait();
    EXPECT_EQ(done.load(), 1) << "only the job that had started ran";
}

class BoardSqlite : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
        ("board-store-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    static new_entry entry(const std::string& player, int score, std::optional<std::string> day = std::nullopt) {
        new_entry e;
        e.player = player;
        e.secret_hash = sha256_hex(player);
        e.name = player.substr(0, 3);
        e.name.insert(0, "P");
        e.day = day;
        e.date = day ? *day : "2027-01-05";
        e.score = score;
        e.hero = 1;
        e.run = "run of ";
        e.run.append(player).append(" ").append(std::to_string(score));
        e.run_hash = sha256_hex(e.run);
        return e;
    }
};

TEST_F(BoardSqlite, RanksEachPlayersBestAndKeepsOnlyTheOwnersChanges) {
    auto store = open_sqlite((dir / "b.sqlite").string());
    EXPECT_EQ(store->submit(entry("p1", 100)).rank, 1);
    EXPECT_EQ(store->submit(entry("p2", 300)).rank, 1);
    EXPECT_EQ(store->submit(entry("p3", 200)).rank, 2);
    // A worse run of p2 is kept but its best still ranks.
    const submit_result worse = store->submit(entry("p2", 50));
    EXPECT_EQ(worse.rank, 1);
    EXPECT_EQ(worse.best_score, 300);
    // The same run again is the same entry.
    const submit_result again = store->submit(entry("p2", 50));
    EXPECT_TRUE(again.repeated);
    EXPECT_EQ(again.id, worse.id);
    // Another player's very run is not a copy's.
    new_entry copy = entry("p1", 50);
    copy.run = entry("p2", 50).run;
    copy.run_hash = entry("p2", 50).run_hash;
    EXPECT_EQ(store->submit(copy).result, submit_result::outcome::anothers_run);
    // Another secret changes nothing, not even the name.
    new_entry thief = entry("p1", 999);
    thief.secret_hash = sha256_hex("p1 guessed");
    thief.name = "Thief";
    EXPECT_EQ(store->submit(thief).result, submit_result::outcome::wrong_secret);
    // A daily counts on its day and on the all-time board.
    EXPECT_EQ(store->submit(entry("p4", 250, "2027-01-05")).rank, 1);

    const auto all = store->top(all_time, 10);
    std::vector<std::pair<std::string, int>> seen;
    for (const auto& r : all) seen.emplace_back(r.name, r.score);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"Pp2", 300}, {"Pp4", 250}, {"Pp3", 200}, {"Pp1", 100}}));
    EXPECT_EQ(all[3].rank, 4);
    EXPECT_EQ(store->top("2027-01-05", 10).size(), 1u);
    EXPECT_EQ(store->rank_of(all_time, "p3"), 3);
    EXPECT_FALSE(store->rank_of("2027-01-04", "p3"));
    // The rows around a player: half above it; at the bottom, more above; at the top, below.
    auto names = [](const std::vector<board_row>& rows) {
        std::vector<std::pair<int, std::string>> out;
        for (const auto& r : rows) out.emplace_back(r.rank, r.name);
        return out;
    };
    using ranked = std::vector<std::pair<int, std::string>>;
    EXPECT_EQ(names(store->around(all_time, "p4", 3)), (ranked{{1, "Pp2"}, {2, "Pp4"}, {3, "Pp3"}}));
    EXPECT_EQ(names(store->around(all_time, "p1", 3)), (ranked{{2, "Pp4"}, {3, "Pp3"}, {4, "Pp1"}}));
    EXPECT_EQ(names(store->around(all_time, "p2", 2)), (ranked{{1, "Pp2"}, {2, "Pp4"}}));
    EXPECT_EQ(names(store->around(all_time, "nobody", 2)), (ranked{{1, "Pp2"}, {2, "Pp4"}}));
    EXPECT_EQ(store->run_text(all[0].id), "run of p2 300");
    EXPECT_EQ(store->entry_count(), 5);
    // Reopened, everything is there.
    store.reset();
    store = open_sqlite((dir / "b.sqlite").string());
    EXPECT_EQ(store->top(all_time, 10).size(), 4u);
}

TEST(BoardUrls, PasswordsNeverReachTheLogs) {
    EXPECT_EQ(redact_url("postgresql://board:hunter2@db.example:5432/board"),
              "postgresql://board:***@db.example:5432/board");
    EXPECT_EQ(redact_url("postgresql:///board?host=/run&password=hunter2&x=1"),
              "postgresql:///board?host=/run&password=***&x=1");
    EXPECT_EQ(redact_url("postgresql://board@/board"), "postgresql://board@/board");
}

}  // namespace
