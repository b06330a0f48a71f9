// The leaderboard's client against a server of the tests' own: the queue of runs in the save
// folder (saved before it is sent, kept through a kill, sent once, a refusal dropped with its
// reason), the player's id and secret, the boards and the runs downloaded, and the name check.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/options.hpp"
#include "app/run.hpp"
#include "engine/core/log.hpp"
#include "fake_board.hpp"
#include "match_fixture.hpp"
#include "records/leaderboard.hpp"
#include "records/player_name.hpp"
#include "records/run_recording.hpp"

namespace {

namespace fs = std::filesystem;
using game::leaderboard_client;
using testing_game::fake_board;
using testing_game::slurp;

game::run_recording a_run(int score) {
    game::run_recording r;
    r.role = 2;
    r.score = score;
    r.ticks = 600;
    r.daily = game::daily_date::parse("2027-01-05");
    std::tie(r.rules_random, r.effects_random) = game::daily_streams(*r.daily);
    r.checks = {{60, 0}, {120, score}};
    r.inputs = "12 run 1\n40 jump press\n";
    return r;
}

// Pumps the client as ticks would until `done` holds; false if it never does (a bound that only
// a fault reaches: every step waits on an answer or a file written, never on the clock).
template <class F>
bool pump_until(leaderboard_client& c, F done) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < give_up) {
        c.pump();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

TEST(Leaderboard, ARunIsOnDiskBeforeItIsSentAndIsSentOnce) {
    testing_game::temp_dir dir;
    fake_board board;
    const fs::path queue = dir.path / leaderboard_client::queue_file;
    const std::string run = a_run(900).serialize();
    bool queued_when_sent = false;
    board.on_post(
        [&](const fake_board::posted& p) { queued_when_sent = slurp(queue).find(p.run) != std::string::npos; });

    engine::log_capture log;
    leaderboard_client c;
    c.open(dir.path.string());
    c.set_address(board.url());
    c.submit(a_run(900));
    c.submit(a_run(900));  // the same run twice is queued once
    EXPECT_EQ(c.queued(), 1u);
    ASSERT_TRUE(pump_until(c, [&] { return c.queued() == 0; }));
    ASSERT_EQ(board.posts().size(), 1u);
    EXPECT_TRUE(queued_when_sent) << "the queue file held the run when it was sent";
    EXPECT_EQ(board.posts()[0].run, run);
    EXPECT_EQ(c.take_notices(), std::vector<std::string>{"On the board: #1 with 900"});

    // The player: an id of 32 and a secret of 64 lowercase hex characters, kept in the save
    // folder readable by its owner alone, never in the log.
    const auto p = board.posts()[0];
    auto lower_hex = [](const std::string& s, std::size_t n) {
        return s.size() == n && s.find_first_not_of("0123456789abcdef") == std::string::npos;
    };
    EXPECT_TRUE(lower_hex(p.player, 32)) << p.player;
    EXPECT_TRUE(lower_hex(p.secret, 64));
    EXPECT_NE(p.secret.substr(0, 32), p.player) << "two draws of the system's randomness";
    EXPECT_EQ(p.name, "Player " + p.player.substr(0, 4));
    EXPECT_EQ(c.player_id(), p.player);
    c.settle(std::chrono::seconds(5));
    const fs::path player = dir.path / leaderboard_client::player_file;
    EXPECT_NE(slurp(player).find(p.secret), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(player.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    for (const auto& line : log.lines()) EXPECT_EQ(line.find(p.secret), std::string::npos) << line;

    // Started again, the queue is empty and nothing goes twice; the player is the same one, and
    // the board's address is kept.
    leaderboard_client again;
    again.open(dir.path.string());
    EXPECT_EQ(again.address(), board.url());
    EXPECT_EQ(again.queued(), 0u);
    EXPECT_EQ(again.player_id(), p.player);
    again.pump();
    EXPECT_EQ(board.posts().size(), 1u);
}

TEST(Leaderboard, WithTheServerDownARunWaitsThroughAKillAndGoesOnceItAnswers) {
    testing_game::temp_dir dir;
    int port = 0;
    {
        fake_board gone;  // a port of this machine with nothing listening on it any more
        port = gone.port();
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(port);
    {
        leaderboard_client c;
        c.open(dir.path.string());
        c.set_address(url);
        c.submit(a_run(700));
        engine::log_capture log;
        ASSERT_TRUE(pump_until(c, [&] { return log.contains("the board did not take the run"); }));
        EXPECT_EQ(c.queued(), 1u);
        // Killed here: nothing more is written (the queue is already on disk).
    }
    EXPECT_NE(slurp(dir.path / leaderboard_client::queue_file).find(a_run(700).serialize()), std::string::npos);

    fake_board board(port);
    ASSERT_EQ(board.port(), port);
    // What the folder held while the server had the run and its answer had not come back: a
    // kill at that moment leaves it so.
    const fs::path queue = dir.path / leaderboard_client::queue_file;
    std::string at_the_kill;
    board.on_post([&](const fake_board::posted&) { at_the_kill = slurp(queue); });
    {
        leaderboard_client c;
        c.open(dir.path.string());
        c.set_address(url);
        EXPECT_EQ(c.queued(), 1u);
        ASSERT_TRUE(pump_until(c, [&] { return c.queued() == 0; }));
        c.settle(std::chrono::seconds(5));
    }
    ASSERT_EQ(board.posts().size(), 1u);
    ASSERT_NE(at_the_kill.find(a_run(700).serialize()), std::string::npos);
    std::ofstream(queue, std::ios::binary) << at_the_kill;
    leaderboard_client c;
    c.open(dir.path.string());
    c.set_address(url);
    ASSERT_EQ(c.queued(), 1u);
    ASSERT_TRUE(pump_until(c, [&] { return c.queued() == 0; }));
    // The second sending was refused as a duplicate, which counts as sent: one entry.
    EXPECT_EQ(board.posts().size(), 2u);
    EXPECT_EQ(board.entries(), 1u);
    EXPECT_TRUE(c.take_notices().empty());
}

TEST(Leaderboard, ARefusedRunIsDroppedAndItsReasonShownAsSent) {
    testing_game::temp_dir dir;
    fake_board board;
    board.refuse_with("This run was recorded for another day's seed.");
    leaderboard_client c;
    c.open(dir.path.string());
    c.set_address(board.url());
    c.submit(a_run(500));
    ASSERT_TRUE(pump_until(c, [&] { return c.queued() == 0; }));
    EXPECT_EQ(c.take_notices(), std::vector<std::string>{"This run was recorded for another day's seed."});
    EXPECT_TRUE(c.take_notices().empty()) << "told once";
    c.settle(std::chrono::seconds(5));
    leaderboard_client again;
    again.open(dir.path.string());
    EXPECT_EQ(again.queued(), 0u);
}

TEST(Leaderboard, BoardsMarkThePlayersRowsAndAnyRowsRunDownloads) {
    testing_game::temp_dir dir;
    fake_board board;
    leaderboard_client other;  // someone else's entry first
    other.open("");
    other.set_address(board.url());
    other.submit(a_run(1200));
    ASSERT_TRUE(pump_until(other, [&] { return other.queued() == 0; }));

    leaderboard_client c;
    c.open(dir.path.string());
    c.fetch(game::board_kind::today);
    EXPECT_EQ(c.page(game::board_kind::today).status, game::board_page::state::failed);
    EXPECT_EQ(c.page(game::board_kind::today).error, "There is no leaderboard yet: no board server is set.");
    c.set_address(board.url());
    std::string why;
    ASSERT_TRUE(c.set_name("  Ada  ", why));
    EXPECT_EQ(c.name(), "Ada");
    c.submit(a_run(800));
    ASSERT_TRUE(pump_until(c, [&] { return c.queued() == 0; }));
    c.fetch(game::board_kind::all_time);
    EXPECT_EQ(c.page(game::board_kind::all_time).status, game::board_page::state::loading);
    ASSERT_TRUE(pump_until(c, [&] {
        return c.page(game::board_kind::all_time).status == game::board_page::state::ready && c.in_flight() == 0;
    }));
    const auto& rows = c.page(game::board_kind::all_time).entries;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].score, 1200);
    EXPECT_FALSE(rows[0].mine);
    EXPECT_EQ(rows[1].name, "Ada");
    EXPECT_TRUE(rows[1].mine);
    EXPECT_EQ(rows[1].hero, 2);

    c.fetch_run(rows[0].id);
    std::string error;
    std::optional<game::run_recording> run;
    ASSERT_TRUE(pump_until(c, [&] { return bool(run = c.take_run(error)); })) << error;
    EXPECT_EQ(run->score, 1200);
    c.fetch_run("999");
    ASSERT_TRUE(pump_until(c, [&] {
        c.take_run(error);
        return !error.empty();
    }));
    EXPECT_EQ(error, "There is no such entry.");
    c.fetch_run("../settings");
    c.take_run(error);
    EXPECT_EQ(error, "This entry has no run to watch.");
}

TEST(Leaderboard, WhatABoardAnswersIsCheckedBeforeItIsShownOrAsked) {
    fake_board board;
    leaderboard_client c;
    c.open("");
    c.set_address(board.url());
    auto read = [&](const std::string& body) {
        board.answer_boards_with(body);
        c.fetch(game::board_kind::all_time);
        EXPECT_TRUE(pump_until(
            c, [&] { return c.page(game::board_kind::all_time).status != game::board_page::state::loading; }));
        return c.page(game::board_kind::all_time);
    };
    EXPECT_EQ(read("not json").status, game::board_page::state::failed);
    EXPECT_EQ(read(R"({"entries": 3})").status, game::board_page::state::failed);
    const auto page = read(R"({"entries": [
        {"id": "../../settings", "rank": 1, "name": "Eve\u0007\n", "score": 99999999999, "hero": 9},
        {"id": 17, "rank": 2, "name": 5, "score": -3, "hero": 3},
        "nonsense"]})");
    ASSERT_EQ(page.status, game::board_page::state::ready);
    ASSERT_EQ(page.entries.size(), 2u);
    EXPECT_EQ(page.entries[0].id, "") << "no run of it is asked for";
    EXPECT_EQ(game::shown_name(page.entries[0].name), "Eve??");
    EXPECT_EQ(page.entries[0].score, 2000000000);
    EXPECT_EQ(page.entries[0].hero, 0);
    EXPECT_EQ(page.entries[1].id, "17");
    EXPECT_EQ(page.entries[1].score, 0);
    std::string error;
    c.fetch_run(page.entries[0].id);
    c.take_run(error);
    EXPECT_EQ(error, "This entry has no run to watch.");
}

TEST(Leaderboard, ADamagedQueueKeepsTheRunsBeforeTheDamage) {
    testing_game::temp_dir dir;
    const std::string good = a_run(300).serialize(), other = a_run(400).serialize();
    std::string damaged = other;
    damaged[damaged.find("score")] = 'x';
    std::ofstream(dir.path / leaderboard_client::queue_file, std::ios::binary)
        << "chromafall board queue 1\nrun " << good.size() << "\n"
        << good << "run " << damaged.size() << "\n"
        << damaged << "run 5\n"
        << other;
    engine::log_capture log;
    leaderboard_client c;
    c.open(dir.path.string());
    EXPECT_EQ(c.queued(), 1u);
    EXPECT_TRUE(log.contains("is damaged; 1 runs kept in it"));
    std::ofstream(dir.path / leaderboard_client::queue_file, std::ios::binary) << "run 99999999999999\n";
    c.open(dir.path.string());
    EXPECT_EQ(c.queued(), 0u);
}

TEST(PlayerName, TrimmedCheckedAndShownEscaped) {
    struct {
        const char* typed;
        const char* kept;  // nullptr: refused
    } cases[] = {
        {"Ada", "Ada"},
        {"  Bo Lin  ", "Bo Lin"},
        {"x-_.'!9", "x-_.'!9"},
        {"Sixteen chars ok", "Sixteen chars ok"},
        {"Seventeen chars!!", nullptr},
        {"", nullptr},
        {"   ", nullptr},
        {"<b>", nullptr},
        {"tab\there", nullptr},
        {"Zoë", nullptr},
        {"a;DROP", nullptr},
    };
    for (const auto& c : cases) {
        std::string why;
        const auto name = game::checked_name(c.typed, why);
        EXPECT_EQ(name.has_value(), c.kept != nullptr) << c.typed;
        if (name) {
            EXPECT_EQ(*name, c.kept);
        } else {
            EXPECT_FALSE(why.empty());
        }
    }
    EXPECT_EQ(game::shown_name("Zoë <img>\n"), "Zo? ?img??");
    EXPECT_EQ(game::shown_name(std::string(40, 'a')).size(), game::name_most_chars);
}

// The game itself: a daily played headless reaches the board with its day.
TEST(Leaderboard, ADailyPlayedHeadlessIsSubmittedWithItsDay) {
    testing_game::temp_dir dir;
    fake_board board;
    app::options o;
    o.headless = true;
    o.daily = "2027-01-05";
    o.bot = "random";
    o.seconds = 120;
    o.board_url = board.url();
    o.save_dir = (dir.path / "save").string();
    o.log_file = (dir.path / "run.log").string();
    engine::log::to_stderr(false);
    ASSERT_EQ(app::run(o), 0);
    engine::log::to_stderr(true);
    // Each new best daily of the day goes (a later match of the bot may beat the first).
    ASSERT_GE(board.posts().size(), 1u) << slurp(dir.path / "run.log");
    const std::string last = board.posts().back().run;
    std::string error;
    const auto run = game::run_recording::parse(last, error);
    ASSERT_TRUE(run) << error;
    EXPECT_EQ(run->daily, game::daily_date::parse("2027-01-05"));
    EXPECT_EQ(slurp(dir.path / "save" / "daily-2027-01-05.txt"), last);
    EXPECT_NE(slurp(dir.path / "run.log").find("leaderboard: a run submitted"), std::string::npos);
}

}  // namespace
