// Host callbacks come from outside the game: whatever arrives (unknown objects and methods,
// huge strings, bytes that are not UTF-8) must neither crash the game nor save anything but the
// keys of the roles it unlocks.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <set>

#include "engine/core/app_exit.hpp"
#include "engine/host/host_queue.hpp"
#include "match_fixture.hpp"

namespace {

using testing_game::game_fixture;

// Posts 1500 seeded, partly random messages to the scene's host queue, ticking the game as they
// pile up, then one well-formed unlock. The settings are then flushed and their file read back, so
// the checks cover what reached the disk as well as the values in memory.
class HostFuzz : public game_fixture {};

// Any byte value can occur, NUL and newline included, so the length is carried by the string's
// size and not by a terminator.
std::string random_bytes(std::mt19937& rng, std::size_t n) {
    std::string s(n, '\0');
    for (char& c : s) c = char(rng() & 0xff);
    return s;
}

TEST_F(HostFuzz, AnyCallbackLeavesTheGameRunningAndSavesOnlyRoleKeys) {
    load_main_scene();
    seconds(1);
    // The fixed seed repeats the same messages on every run, so a failure can be replayed.
    std::mt19937 rng(2024);
    const std::vector<std::string> objects = {"MyAPI", "game_controller", "Game", "player", "", "MyAPI ", "nobody"};
    const std::vector<std::string> methods = {
        "SetUnLockRole", "SetReviveRole", "game_over", "Select_role_start", "Quit_yes", "", "SetRole", "setunlockrole"};
    // The near misses sit beside real keys: the megabyte string tests size, and the explicit
    // length 9 keeps the NUL and the x after "player2", which a plain literal would lose.
    const std::vector<std::string> args = {"player0",
                                           "player1",
                                           "player3",
                                           "player4",
                                           "money",
                                           "score_max",
                                           "",
                                           "player",
                                           "player-1",
                                           "player1\n",
                                           std::string(1 << 20, 'p'),
                                           "\xff\xfe player2",
                                           std::string("player2\0x", 9)};
    for (int i = 0; i < 1500; ++i) {
        engine::host_message m;
        // Three in four names come from the list, since purely random bytes would hardly ever
        // match a real object and method together.
        m.object = rng() % 4 ? objects[rng() % objects.size()] : random_bytes(rng, rng() % 40);
        m.method = rng() % 4 ? methods[rng() % methods.size()] : random_bytes(rng, rng() % 40);
        // Picks 0 and 3 leave the argument unset, so about half the messages carry none.
        const unsigned pick = rng() % 4;
        if (pick == 1) m.argument = args[rng() % args.size()];
        if (pick == 2) m.argument = random_bytes(rng, rng() % 300);
        if (m.method == "Quit_yes") continue;  // a real exit, tested with the menus
        s.host().post(std::move(m));
        // Ticking only on every seventh pass lets several messages wait in the queue together.
        if (i % 7 == 0) ticks(1);
    }
    // Sent last and well formed, so the unlock checked below does not hang on the random draws.
    s.host().post({"MyAPI", "SetUnLockRole", std::string("player1")});
    ticks(60);

    EXPECT_FALSE(engine::quit_requested());
    ASSERT_TRUE(engine::settings().flush());
    std::ifstream f(engine::settings().file_path());
    std::set<std::string> keys;
    for (std::string line; std::getline(f, line);)
        if (const auto eq = line.find('='); eq != std::string::npos) keys.insert(line.substr(0, eq));
    // "player4" and "player-1" were sent as arguments but are not allowed as keys.
    const std::set<std::string> allowed = {"money", "score_max", "player0", "player1", "player2", "player3"};
    for (const auto& k : keys) EXPECT_TRUE(allowed.count(k)) << "saved key '" << k << "'";
    EXPECT_EQ(engine::settings().get_int("player1", 0), 1) << "the role keys did unlock";
    // The default of -1 makes a missing key fail too.
    EXPECT_EQ(engine::settings().get_int("money", -1), 10);
    EXPECT_EQ(s.find("Game"), nullptr) << "no callback makes a match on the start screen";
}

}  // namespace
