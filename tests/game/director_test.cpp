/*
 * Drives the match director through its modes and checks what it spawns, when, and with which
 * odds. The scene tests start a match, call model_start or a spawning method directly, advance
 * simulated time with seconds or ticks, then read the spawn settings, the blocks and the log.
 * Moments in time are checked from both sides, just before and just after. Tests that count a
 * hand-made row call Scene_stop first, so that timed spawns cannot add to the count.
 */
#include "match_fixture.hpp"

#include <map>

using namespace testing_game;
using game::Cube_ID;
using game::Game_mode;

class Director : public game_fixture {};

TEST_F(Director, OpeningTimeline) {
    start_match();
    auto* d = director();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->game_mode, Game_mode::sure);
    EXPECT_TRUE(log.contains("mode sure"));
    EXPECT_EQ(blocks().size(), 12u);  // the floor row at once
    seconds(4.9);
    EXPECT_EQ(blocks().size(), 12u);
    seconds(0.2);
    EXPECT_EQ(blocks().size(), 13u);  // the first single block at 5 s
    // The match stands at 5.1 s here, so this advances it to 44.9 s; the next 0.2 s must cross the
    // switch to Normal at 45 s.
    seconds(44.9 - 5.1);
    EXPECT_EQ(d->game_mode, Game_mode::sure);
    seconds(0.2);
    EXPECT_EQ(d->game_mode, Game_mode::Normal);
    EXPECT_TRUE(log.contains("mode Normal"));
}

TEST_F(Director, ParametersOfEachMode) {
    struct mode_case {
        Game_mode mode;
        float first_delay, interval, reserved;
        bool single_spawns;
    };
    const mode_case cases[] = {
        {Game_mode::Normal, 5, 1, 4, true}, {Game_mode::Destroy, 2, 1, 4, true},  {Game_mode::Make, 2, 1, 4, true},
        {Game_mode::tierce, 2, 1, 4, true}, {Game_mode::crazy, 2, 0.3f, 8, true}, {Game_mode::sure, 5, 1, 4, true},
        {Game_mode::row, 5, 1, 4, false},
    };
    start_match();
    auto* d = director();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(game::mode_name(c.mode)));
        // Some modes leave part of the settings as they found them, so without this reset a case
        // could depend on the one before it.
        d->model_start(Game_mode::Normal);  // a known previous mode
        d->model_start(c.mode);
        EXPECT_EQ(d->game_mode, c.mode);
        EXPECT_FLOAT_EQ(d->spawn.creat_cube_time, c.first_delay);
        EXPECT_FLOAT_EQ(d->spawn.time_interval, c.interval);
        EXPECT_FLOAT_EQ(d->spawn.positions_number, c.reserved);
        EXPECT_EQ(d->is_invoking("Create_cube"), c.single_spawns);
        EXPECT_TRUE(d->spawn.cube_positions.empty());
        const float sum =
            game::odds_sum({d->spawn.red_odds, d->spawn.green_odds, d->spawn.blue_odds, d->spawn.yellow_odds,
                            d->spawn.gold_odds, d->spawn.artillery_odds, d->spawn.bomb_odds, d->spawn.iron_odds});
        // The row mode drops no single blocks, so its odds are not held to a sum of one.
        if (c.mode != Game_mode::row) {
            EXPECT_EQ(sum, 1.f);
        }
    }
    // Big_Bang keeps the first delay and reservation it inherits.
    d->model_start(Game_mode::Destroy);
    // The first delay of 2 expected below was set by Destroy; coming from Normal it would be 5.
    d->model_start(Game_mode::Big_Bang);
    EXPECT_FLOAT_EQ(d->spawn.creat_cube_time, 2);
    EXPECT_FLOAT_EQ(d->spawn.bomb_odds, 0.3f);
}

TEST_F(Director, CrazyRestoresTheIntervalWhateverComesNext) {
    start_match();
    auto* d = director();
    d->model_start(Game_mode::crazy);
    EXPECT_FLOAT_EQ(d->spawn.time_interval, 0.3f);
    d->model_start(Game_mode::Make);
    EXPECT_FLOAT_EQ(d->spawn.time_interval, 1);
    d->model_start(Game_mode::crazy);
    // Stopping is the second way out of crazy: no next mode is started, so the stop itself has to
    // put the interval back to 1 and cancel the spawn timer.
    d->Scene_stop();
    EXPECT_FLOAT_EQ(d->spawn.time_interval, 1);
    EXPECT_FALSE(d->is_invoking("Create_cube"));
}

TEST_F(Director, SpecialModesLastTheirTimeAndReturnToNormal) {
    struct duration_case {
        Game_mode mode;
        double seconds;
    };
    for (auto c : {duration_case{Game_mode::Destroy, 22}, duration_case{Game_mode::crazy, 12},
                   duration_case{Game_mode::Big_Bang, 25}}) {
        SCOPED_TRACE(std::string(game::mode_name(c.mode)));
        s.clear();
        start_match();
        auto* d = director();
        d->model_start(Game_mode::Normal);
        d->mode_row_time = 1e9f;  // no countdown interference
        player()->GOD_bool = true;  // shells and blocked spawns must not end the match
        d->model_start(c.mode);
        // For Destroy this stops at 21.9 s, still in the mode; the 0.2 s that follow pass 22 s and
        // must bring Normal back.
        seconds(c.seconds - 0.1);
        EXPECT_EQ(d->game_mode, c.mode);
        seconds(0.2);
        EXPECT_EQ(d->game_mode, Game_mode::Normal);
    }
}

TEST_F(Director, RowModeDropsThreeRowsAndNoSingleBlocks) {
    start_match();
    auto* d = director();
    d->model_start(Game_mode::row);
    EXPECT_FALSE(d->is_invoking("Create_cube"));
    const auto before = blocks().size();
    // The first row falls 4 s into the mode: nothing at 3.9 s, blocks at 4.1 s.
    seconds(3.9);
    EXPECT_EQ(blocks().size(), before);
    seconds(0.2);
    const auto after_first = blocks().size();
    EXPECT_GT(after_first, before);
    EXPECT_LE(after_first, before + 11);  // the character's column stays empty
    // 10.1 s after the mode began it must have handed over to Normal by itself.
    seconds(6);
    EXPECT_EQ(d->game_mode, Game_mode::Normal);
}

TEST_F(Director, CountdownShrinksByTwoDownToTwoThirds) {
    start_match();
    auto* d = director();
    d->model_start(Game_mode::Normal);
    std::vector<float> countdowns;
    for (int i = 0; i < 8; ++i) {
        // Read before it is expired, so each entry is the countdown left by the previous round.
        // The first two are both 30, then each is 2 less until 20, two thirds of 30, where it
        // stays.
        countdowns.push_back(d->mode_row_time);
        d->mode_row_time = 0;  // expire the countdown on the next tick
        ticks(1);
        d->model_start(Game_mode::Normal);
    }
    EXPECT_EQ(countdowns, (std::vector<float>{30, 30, 28, 26, 24, 22, 20, 20}));
}

TEST(Odds, PickByRunningSum) {
    const float odds[8] = {0.2f, 0.2f, 0.2f, 0.2f, 0.1f, 0, 0.1f, 0};
    struct pick_case {
        float r;
        int expected;
    };
    // The pick is the first index whose running sum reaches r, the bound included: 0.2 gives 0 and
    // 0.21 gives 1. For 0.95 the sums run 0.2, 0.4, 0.6, 0.8, 0.9, 0.9, 1.0, so index 5 with its
    // zero odds is passed over and 6 is chosen.
    for (auto c : {pick_case{0, 0}, pick_case{0.2f, 0}, pick_case{0.21f, 1}, pick_case{0.85f, 4}, pick_case{0.95f, 6},
                   pick_case{1.0f, 6}}) {
        SCOPED_TRACE(c.r);
        EXPECT_EQ(game::pick_by_odds(odds, 8, c.r), c.expected);
    }
    const float short_odds[2] = {0.2f, 0.3f};
    // The odds add up to 0.5 only, so 0.9 is never reached and no index is picked.
    EXPECT_EQ(game::pick_by_odds(short_odds, 2, 0.9f), -1);
}

TEST_F(Director, OpeningOddsGiveNoHazardsAndSomeGold) {
    start_match();
    auto* d = director();
    std::map<const engine::prefab*, int> counts;
    const int draws = 4000;
    // Four colours at 0.235 and gold at 0.06 make exactly one. Over 4000 draws about 240 gold
    // blocks are expected, and the tolerance of 0.015 allows 60 either way, wide enough for
    // chance.
    for (int i = 0; i < draws; ++i) ++counts[d->Random_cube(0.235f, 0.235f, 0.235f, 0.235f, 0.06f, 0, 0, 0)];
    EXPECT_EQ(counts[d->spawn._artillery_cube] + counts[d->spawn._bomb_cube] + counts[d->spawn._iron_cube], 0);
    EXPECT_NEAR(double(counts[d->spawn._gold_cube]) / draws, 0.06, 0.015);
    EXPECT_NEAR(double(counts[d->spawn._red_cube]) / draws, 0.235, 0.03);
}

TEST_F(Director, OddsNotSummingToOneGiveYellowAndALogLine) {
    start_match();
    auto* d = director();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(d->Random_cube(0.2f, 0.2f, 0.2f, 0.2f, 0.1f, 0.033f, 0.033f, 0.033f), d->spawn._yellow_cube);
    // The eight odds add up to 0.8 + 0.1 + 0.099 = 0.999. The logged text says that the odds do
    // not sum to 1 and gives the sum.
    EXPECT_TRUE(log.contains("各几率和不为1，和为:0.999"));
}

TEST_F(Director, BlockedSpawnCellHurtsInsteadOfSpawning) {
    // A bomb blocks the cell like any block (its sensor is not what the test finds).
    for (const Cube_ID kind : {Cube_ID::red, Cube_ID::bomb}) {
        s.clear();
        engine::messenger::clear();
        start_match();
        auto* d = director();
        d->Scene_stop();  // no timers in the way
        const int health = player()->life_time;
        // A block already standing in the cell of column 3 at the spawn height.
        place_block(kind, column_x(3), d->spawn.cube_position_y, false);
        ticks(1);
        // Counted after the obstacle is placed, so the 11 below are new blocks alone: 12 columns
        // less the blocked one, which costs the player 2 health instead.
        const auto before = blocks().size();
        d->Create_cube_row1(d->spawn.cube_position_y);
        EXPECT_EQ(blocks().size(), before + 11) << int(kind);  // every other column got its block
        EXPECT_EQ(player()->life_time, health - 2) << int(kind);
    }
}

TEST_F(Director, RowSparesBothColumnsAtEveryMidpoint) {
    start_match();
    auto* d = director();
    d->Scene_stop();
    auto* p = s.find("player");
    // Without gravity the character stays at the height it is put at, whichever columns it hovers
    // between.
    p->get_component<engine::rigid_body>()->set_gravity_scale(0);
    for (int i = 0; i + 1 < 12; ++i) {
        // Clears the row left by the previous midpoint but leaves the floor, which lies lower;
        // otherwise old blocks would fill the cells of the new row.
        for (auto* b : blocks())
            if (b->object().position().y > 1) b->object().destroy();
        p->set_position({(column_x(i) + column_x(i + 1)) / 2, -1, 0});
        ticks(1);
        d->Create_cube_row(1.5f);
        int in_row = 0;
        for (auto* b : blocks()) in_row += std::abs(b->object().position().y - 1.5f) < 0.01f;
        // Halfway between two columns the character overlaps both, so 12 - 2 = 10 blocks fall,
        // against 11 when it stands centred in one.
        EXPECT_EQ(in_row, 10) << "between columns " << i << " and " << i + 1;
    }
}

TEST_F(Director, RowSparesTheCharactersColumn) {
    start_match();
    auto* d = director();
    d->Scene_stop();
    auto* p = s.find("player");
    p->set_position({column_x(5), -1, 0});
    p->get_component<engine::rigid_body>()->set_gravity_scale(0);
    ticks(1);
    d->Create_cube_row(1.5f);
    int in_row = 0;
    bool column_five = false;
    for (auto* b : blocks()) {
        // Only blocks at the new row's height count; the floor row is skipped.
        if (std::abs(b->object().position().y - 1.5f) > 0.01f) continue;
        ++in_row;
        column_five |= std::abs(b->object().position().x - column_x(5)) < 0.01f;
    }
    EXPECT_EQ(in_row, 11);
    EXPECT_FALSE(column_five);
}
