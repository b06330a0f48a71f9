/*
 * The character's own calls, such as Move, leap and send_RemoveBlood, are made directly, without
 * input events, and the results are read from its fields, its body and the scene. Some effects are
 * immediate, such as a step or a loss of health; jumps, contacts and timed invulnerability need
 * ticks to run. A test that plays several matches clears the scene and the messenger before
 * starting the next, so nothing from the previous one takes part. A death also stops the match, so
 * checks that need a running match come before it.
 */
#include "match_fixture.hpp"

#include "director/board.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/messenger/messenger.hpp"
#include "engine/physics/world.hpp"
#include "engine/ui/ui_rect.hpp"
#include "player/life_time.hpp"
#include "shell/managers.hpp"

using namespace testing_game;

namespace {

class Player : public game_fixture {
protected:
    void play_on(const std::string& board, int role = 1) { start_on_board(board, role, 1); }
    game::player_move& p() { return *player(); }
    // The body is looked up on each call, because some tests clear the scene and start again,
    // which would leave a stored reference dangling.
    engine::rigid_body& body() { return *s.find("player")->get_component<engine::rigid_body>(); }
    // Clearing the velocity matters as much as the position: a fall in progress would otherwise
    // carry on from the new place.
    void put(float x, float y) {
        s.find("player")->set_position({x, y, 0});
        body().set_velocity({0, 0});
    }
    /// Stands the character on the block at (column, row) and lets it settle.
    void stand_on(int column, int row) {
        // From the row's centre, 0.5 reaches the top of the block and 0.56 lifts the character's
        // centre so that its feet touch that top.
        put(column_x(column), game::playfield::floor_row_y + float(row) + 0.5f + 0.56f);
        ticks(40);  // past the slow drop-in of the first half second
    }
    // Other sounds may still be playing, so tests compare this number before and after a call
    // instead of expecting a fixed one.
    int effects_playing() { return game::Managers::_Audio->_audio_source->one_shots_playing(); }
};

}  // namespace

TEST_F(Player, StartingStatsOfTheFourCharacters) {
    struct stats_case {
        int role;
        float move, leap, power;
    };
    for (auto c : {stats_case{1, 3, 700, 1}, stats_case{2, 4.8f, 770, 1}, stats_case{3, 4.2f, 700, 1.4f},
                   stats_case{4, 3, 700, 1.4f}}) {
        SCOPED_TRACE(c.role);
        // The fixture prepares one scene per test, so a loop over characters has to empty it, and
        // the messenger's registrations, by itself.
        s.clear();
        engine::messenger::clear();
        play_on("RRRRRRRRRRRR\n", c.role);
        EXPECT_FLOAT_EQ(p().move_speed, c.move);
        EXPECT_FLOAT_EQ(p().leap_size, c.leap);
        EXPECT_FLOAT_EQ(p().arms_power, c.power);
        EXPECT_FLOAT_EQ(p().gravity_size, 4);
        EXPECT_EQ(p().life_time, 10);
        ASSERT_NE(s.find("FingerpadControlsCanvas"), nullptr);
    }
}

TEST_F(Player, TiltBandsAndABlockBeside) {
    play_on("R...........\nRRRRRRRRRRRR\n");
    stand_on(5, 0);
    struct tilt_case {
        float x;
        float moved;  // in steps of move_speed / 60
    };
    // The cases show three bands by size: up to 0.1 no step, 0.3 and 0.5 half a step, 0.9 and 1 a
    // full one. With a speed of 3 a full step is 3 / 60 = 0.05 and a half is 0.025. Even without a
    // step the character counts as moving and turns to the side of the sign.
    for (auto c : {tilt_case{0.05f, 0}, tilt_case{0.1f, 0}, tilt_case{0.3f, 0.5f}, tilt_case{0.5f, 0.5f},
                   tilt_case{0.9f, 1}, tilt_case{-0.05f, 0}, tilt_case{-0.3f, -0.5f}, tilt_case{-1, -1}}) {
        SCOPED_TRACE(c.x);
        const float before = s.find("player")->position().x;
        // Move shifts the position within the call, so no tick is run before reading it.
        p().Move(c.x);
        EXPECT_NEAR(s.find("player")->position().x - before, c.moved * 3.f / 60.f, 1e-4f);
        EXPECT_TRUE(p().moving());
        EXPECT_EQ(p().facing_left(), c.x < 0);
        p().move_over();
    }
    // Right beside the block of column 0 (on row 1): no step, but it turns and runs in place.
    put(column_x(0) + 0.5f + 0.3f + 0.05f, -2.5f + 1 + 0.56f + 0.05f);
    ticks(10);
    const float before = s.find("player")->position().x;
    p().Move(-1);
    EXPECT_FLOAT_EQ(s.find("player")->position().x, before);
    EXPECT_TRUE(p().facing_left());
    EXPECT_TRUE(p().moving());
}

TEST_F(Player, JumpsOnlyFromBlocksButTheSoundAlwaysPlays) {
    play_on("RRRRR.......\n");
    stand_on(2, 0);
    const int sounds = effects_playing();
    p().leap();
    EXPECT_GT(effects_playing(), sounds);
    ticks(10);
    EXPECT_GT(s.find("player")->position().y, -1.4f);  // off the block
    // The speed is also near zero at the top of the jump, so the height is checked as well.
    // Together they mean that the character has landed.
    ASSERT_TRUE(
        until([&] { return std::abs(body().velocity().y) < 1e-3f && s.find("player")->position().y < -1; }, 200));

    // On something without the "cube" tag (a plain static box standing in for the floor, which
    // would kill): the sound plays, nobody jumps.
    auto& slab = s.create("slab");
    slab.set_layer(16);
    // Column 9 is empty on this board, so the slab is what the character stands on there.
    slab.set_position({column_x(9), -2, 0});
    slab.add_component<engine::box_collider>().set_size({1, 1});
    ticks(1);
    put(column_x(9), -2 + 0.5f + 0.56f);
    ticks(20);
    const float y = s.find("player")->position().y;
    const int before = effects_playing();
    p().leap();
    EXPECT_GT(effects_playing(), before);
    ticks(10);
    // The small tolerance allows for settling on the slab but not for a jump.
    EXPECT_NEAR(s.find("player")->position().y, y, 0.02f);
    // Invulnerable, it jumps from anything.
    p().GOD_bool = true;
    p().leap();
    ticks(10);
    EXPECT_GT(s.find("player")->position().y, y + 0.5f);
}

TEST_F(Player, JumpReachesAboutTwoBlocks) {
    play_on("RRRRRRRRRRRR\n");
    stand_on(3, 0);
    const float start = s.find("player")->position().y;
    p().leap();
    // The peak is sampled after each of 60 ticks, one second, and starts at the standing height so
    // that the rise cannot come out negative.
    float peak = start;
    for (int i = 0; i < 60; ++i) {
        s.tick();
        peak = std::max(peak, s.find("player")->position().y);
    }
    EXPECT_GT(peak - start, 1.8f);
    EXPECT_LT(peak - start, 3.0f);
}

TEST_F(Player, Player2HasOneAirJump) {
    play_on("RRRRRRRRRRRR\n", 2);
    stand_on(3, 0);
    p().leap();
    ticks(12);
    // even_jump() is true while the air jump is still unused, and turns false once it is spent.
    EXPECT_TRUE(p().even_jump());
    const float vy_before = body().velocity().y;
    p().leap();  // in the air
    ticks(1);
    // One tick of gravity has already acted on the new speed, so the check asks for a gain of at
    // least 5 and not for an exact value.
    EXPECT_GT(body().velocity().y, vy_before + 5);
    EXPECT_FALSE(p().even_jump());
    ticks(4);
    const float vy = body().velocity().y;
    p().leap();  // a third press does nothing
    ticks(1);
    // If the press is ignored, gravity alone acts during the tick and the speed must fall.
    EXPECT_LT(body().velocity().y, vy);
}

TEST_F(Player, Player4GlidesWhileTheButtonIsHeld) {
    play_on("RRRRRRRRRRRR\n", 4);
    put(0, 2.5f);
    ticks(40);
    // The glide is tested during a fall, so the character must still be going down after the 40
    // ticks.
    ASSERT_LT(body().velocity().y, 0);
    p().les_land_sped();
    EXPECT_FLOAT_EQ(body().gravity_scale(), 0.1f);
    p().reg_land_sped();
    EXPECT_FLOAT_EQ(body().gravity_scale(), 4);
    p().gravity_size = 5.5f;
    p().reg_land_sped();
    EXPECT_FLOAT_EQ(body().gravity_scale(), 4);  // the starting gravity, not the raised one
}

TEST_F(Player, HealthLossesDeathAndTheBar) {
    play_on("RRRRRRRRRRRR\n");
    auto* bar = s.find("HUD")->get_component_in_children<game::Life_time>();
    ASSERT_NE(bar, nullptr);
    std::vector<float> bars;
    // Called without an argument, the loss is 2, so five calls take 10 health to 0. The bar's
    // scale is health over 10, for example 8 / 10 = 0.8, and is updated within the call.
    for (int i = 0; i < 5; ++i) {
        p().send_RemoveBlood();
        bars.push_back(bar->_Green->object().local_scale().x);
    }
    // The floats are compared exactly. A bar worked out by taking 0.2 off again and again could
    // miss these values through rounding.
    EXPECT_EQ(bars, (std::vector<float>{0.8f, 0.6f, 0.4f, 0.2f, 0.f}));
    EXPECT_EQ(p().life_time, 0);
    EXPECT_FALSE(p().is_live);
    EXPECT_TRUE(log.contains("血量到零，死亡"));
    EXPECT_FALSE(director()->enabled());  // the match stopped
}

TEST_F(Player, LossesBelowTwoAndOfOne) {
    struct loss_case {
        int health;
        int loss;  // 2: a blocked spawn; 1: a block on the head
    };
    for (auto c : {loss_case{1, 2}, loss_case{1, 1}, loss_case{3, 1}}) {
        SCOPED_TRACE(testing::Message() << c.health << " - " << c.loss);
        s.clear();
        engine::messenger::clear();
        play_on("RRRRRRRRRRRR\n");
        p().life_time = c.health;
        // The loss of 2 is made without an argument so that the default itself is tested.
        if (c.loss == 2) {
            p().send_RemoveBlood();
        } else {
            p().send_RemoveBlood(1);
        }
        // Health stops at zero: 1 minus 2 gives 0, not -1. The character lives on only if
        // something is left, as with 3 minus 1.
        EXPECT_EQ(p().life_time, std::max(0, c.health - c.loss));
        EXPECT_EQ(p().is_live, c.health - c.loss > 0);
    }
}

TEST_F(Player, InvulnerableAtZeroDiesWhenItEnds) {
    play_on("RRRRRRRRRRRR\n");
    p().open_GOD();
    p().life_time = 2;
    // Invulnerability does not stop the loss of health, it puts off the death. Health is already 0
    // here, and the death comes when the 8 s are over, between the checks at 7.9 s and 8.1 s.
    p().send_RemoveBlood();
    EXPECT_EQ(p().life_time, 0);
    EXPECT_TRUE(p().is_live);
    seconds(7.9);
    EXPECT_TRUE(p().is_live);
    auto* sprite = s.find("player")->get_component<engine::sprite_renderer>();
    EXPECT_NE(sprite->color, (engine::color{1, 1, 1, 1}));
    seconds(0.2);
    EXPECT_FALSE(p().is_live);
    EXPECT_EQ(sprite->color, (engine::color{1, 1, 1, 1}));
}

TEST_F(Player, GreenPropRestartsTheInvulnerability) {
    play_on("RRRRRRRRRRRR\n");
    p().open_GOD();
    seconds(5);
    p().open_GOD();
    // This is 10 s after the first start, when a timer that had not been restarted would have
    // ended at 8 s. The restarted one ends at 13 s, just before the last check at 13.1 s.
    seconds(5);
    EXPECT_TRUE(p().GOD_bool);  // 8 s from the second start
    seconds(3.1);
    EXPECT_FALSE(p().GOD_bool);
}

TEST_F(Player, TheFloorKillsAndPlayer3IsSavedOnce) {
    for (int role : {1, 3}) {
        SCOPED_TRACE(role);
        s.clear();
        engine::messenger::clear();
        play_on("R...........\n", role);
        put(column_x(6), -2.2f);  // above bare floor
        ticks(40);
        if (role == 1) {
            EXPECT_FALSE(p().is_live);
            continue;
        }
        EXPECT_TRUE(p().is_live);
        EXPECT_TRUE(p().GOD_bool);
        // god_num starts at 1 for this character and becomes 2 when the save is used, so a second
        // save is not given.
        EXPECT_EQ(p().god_num, 2);
        seconds(3.2);  // the 3 s save ends while still on the floor
        EXPECT_FALSE(p().is_live);
    }
}

TEST_F(Player, IronBlocksKillByTriggerAndBySolidContact) {
    play_on("RRRRR#RRRRRR\n");
    ticks(5);
    // Standing on it (a solid contact that lasts).
    stand_on(5, 0);
    EXPECT_FALSE(p().is_live);

    s.clear();
    engine::messenger::clear();
    play_on("RRRRRRRRRRRR\n");
    stand_on(4, 0);
    // A falling iron block still a trigger: it kills without the throw.
    auto& iron = place_block(game::Cube_ID::iron, column_x(4), 1.0f, true);
    (void)iron;
    ASSERT_TRUE(until([&] { return !p().is_live; }, 200));
}

TEST_F(Player, Role3LandingOnRestingIronUsesItsSaveAndDiesOnceItIsOver) {
    play_on("RRRRR#RRRRRR\n", 3);
    ticks(5);
    ASSERT_EQ(p().god_num, 1);
    stand_on(5, 0);
    EXPECT_TRUE(p().is_live) << "its save made it invulnerable";
    EXPECT_TRUE(p().GOD_bool);
    // The wait also ends on death, so a character that dies too early does not use up the 900
    // ticks, which are 15 s.
    ASSERT_TRUE(until([&] { return !p().GOD_bool || !p().is_live; }, 900));
    ticks(2);
    EXPECT_FALSE(p().is_live) << "still on the iron when it runs out";
}

TEST_F(Player, Role3CatchingFallingIronBreaksItAndUsesTheSaveOrDies) {
    for (const int saves : {1, 2}) {
        s.clear();
        engine::messenger::clear();
        play_on("RRRRRRRRRRRR\n", 3);
        stand_on(4, 0);
        // This is set after the character has settled, just before the iron falls. A value of 1
        // means the save is unused and 2 that it is spent.
        p().god_num = saves;
        auto iron = engine::handle_of(&place_block(game::Cube_ID::iron, column_x(4), 1.0f, true));
        // The block may be marked dead and still exist, or be gone already. The handle covers
        // both, where a plain reference would dangle.
        ASSERT_TRUE(until([&] { return !iron || iron->dead(); }, 200)) << "god_num " << saves;
        ticks(1);
        if (saves == 1) {  // the block breaks on its head, and its touch makes it invulnerable
            EXPECT_TRUE(p().is_live);
            EXPECT_TRUE(p().GOD_bool);
            EXPECT_EQ(p().god_num, 2);
        } else {  // the save is spent: the same touch kills
            EXPECT_FALSE(p().is_live);
        }
    }
}

TEST_F(Player, BlockRestingOnTheHeadTurnsIntoATriggerAndSquashes) {
    play_on("RRRRRRRRRRRR\n");
    stand_on(4, 0);
    // A solid block sitting right on the character's head.
    auto& c = place_block(game::Cube_ID::blue, column_x(4), s.find("player")->position().y + 0.56f + 0.5f, false);
    ticks(2);
    // The block has to become a trigger before it can squash, so the two waits follow that order,
    // and the second is short because the squash should come soon after.
    ASSERT_TRUE(until([&] { return c.collider()->is_trigger(); }, 60));
    ASSERT_TRUE(until([&] { return p().life_time < 10; }, 10));
    EXPECT_EQ(p().life_time, 9);  // squashed by a block that is past its tween
}
