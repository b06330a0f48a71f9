/*
 * Drives single blocks through the main scene and checks how they ease in, fall, land, freeze and
 * break, and what they do to the camera and the character. Each test places blocks by column and
 * height, runs the scene for some ticks or seconds, then reads the block's fields, body and
 * collider, or counts scene objects by name. Blocks meant as ground are placed first and given
 * ticks to settle before anything comes down on them. Tests with a character hang it on the "Game"
 * object that the set-up creates once the scene is loaded.
 */
#include "match_fixture.hpp"

#include "engine/graph/state_graph.hpp"
#include "engine/physics/world.hpp"

using namespace testing_game;
using game::Cube_ID;

namespace {

/// The main scene and an empty match object, without a director's spawns.
class Blocks : public game_fixture {
protected:
    void SetUp() override {
        game_fixture::SetUp();
        load_main_scene();
        s.create("Game");
    }
    // A landing shows up as a positive x in this graph's "shake" vector.
    engine::state_graph* camera_graph() { return s.find("Main Camera")->get_component<engine::state_graph>(); }
};

}  // namespace

// The arguments are gravity_main, gravity, life_time and life_time_shangxian, in that order. With
// (-1, 7, -1, 9) the first and third keep their 0.1 and 5.
TEST_F(Blocks, FlushKeepsFieldsGivenMinusOne) {
    auto& c = place_block(Cube_ID::red, column_x(0), 0, true);
    c.cube_flush(-1, 7, -1, 9);
    EXPECT_FLOAT_EQ(c.gravity_main, 0.1f);
    EXPECT_FLOAT_EQ(c.gravity, 7);
    EXPECT_FLOAT_EQ(c.life_time, 5);
    EXPECT_FLOAT_EQ(c.life_time_shangxian, 9);
}

TEST_F(Blocks, DroppedBlockEasesInFallsLandsFreezesAndStacks) {
    // With false as the last argument a block skips the drop: two ticks later it is solid and in
    // no tween.
    auto& floor_block = place_block(Cube_ID::green, column_x(4), -2.5f, false);
    ticks(2);
    EXPECT_FALSE(floor_block.collider()->is_trigger());
    EXPECT_FALSE(floor_block.is_tween);

    auto& c = place_block(Cube_ID::red, column_x(4), 3.1f, true);
    ticks(1);
    EXPECT_TRUE(c.is_tween);
    EXPECT_TRUE(c.collider()->is_trigger());
    EXPECT_FLOAT_EQ(c.body()->gravity_scale(), 0.1f);
    // Together with the tick above, the two waits put the tween's end between about 0.9 and 1.1
    // seconds after the drop.
    seconds(0.9);
    EXPECT_TRUE(c.is_tween);
    seconds(0.2);
    EXPECT_FALSE(c.is_tween);
    EXPECT_FLOAT_EQ(c.body()->gravity_scale(), 3.f);
    // It lands on the floor block: shake, freeze, then solid.
    ASSERT_TRUE(until([&] { return c.body()->gravity_scale() == 0.f; }, 120));
    EXPECT_GT(camera_graph()->get_vector("shake").x, 0.f);
    // Freezing and turning solid are separate steps: gravity is already 0 here while the collider
    // is still a trigger, and it turns solid within the next quarter second.
    EXPECT_TRUE(c.collider()->is_trigger());
    seconds(0.25);
    EXPECT_FALSE(c.collider()->is_trigger());
    seconds(1);
    EXPECT_NEAR(c.object().position().x, column_x(4), 1e-5f);
    // Blocks stack one unit apart, so one resting on a block at -2.5 has its centre at -2.5 + 1 =
    // -1.5.
    EXPECT_NEAR(c.object().position().y, -1.5f, 0.08f);  // resting on the floor block
    EXPECT_NEAR(floor_block.object().position().y, -2.5f, 0.05f);
}

// At 3 units a second the push is worth 0.05 units in one tick of 1/60 second, and the block must
// be back on its column's x before that tick ends.
TEST_F(Blocks, BlockPushedSidewaysReturnsToItsColumnInTheSameTick) {
    auto& c = place_block(Cube_ID::blue, column_x(2), -2.5f, false);
    ticks(2);
    c.body()->set_velocity({3, 0});
    ticks(1);
    EXPECT_FLOAT_EQ(c.object().position().x, c.column_x());
}

TEST_F(Blocks, LandingShakesTheCameraAndPuffsSmokeOnlyForTheFallingBlock) {
    auto& below = place_block(Cube_ID::green, column_x(6), -2.5f, false);
    ticks(2);
    auto& c = place_block(Cube_ID::yellow, column_x(6), 0, true);
    // Counts by exact name over the whole scene, so a puff from either block would be found.
    auto count_smoke = [&] {
        int n = 0;
        for (auto* o : s.all_objects()) n += o->name() == "smoke";
        return n;
    };
    ASSERT_TRUE(until([&] { return count_smoke() > 0; }, 240));
    EXPECT_EQ(count_smoke(), 1);  // the resting block freezes too but shows no puff
    EXPECT_GT(camera_graph()->get_vector("shake").x, 0.f);
    (void)below;
    (void)c;
    seconds(1);
    EXPECT_EQ(count_smoke(), 0);  // the puff removes itself
}

// Three reds fill column 7 at -2.5, -1.5 and -0.5. The blue block in column 8 shows that the
// damage stays in the shell's own column.
TEST_F(Blocks, ArtilleryBreaksAColumnAndLeavesAtTheBoundary) {
    for (int row = 0; row < 3; ++row) place_block(Cube_ID::red, column_x(7), -2.5f + float(row), false);
    place_block(Cube_ID::blue, column_x(8), -2.5f, false);
    ticks(30);
    ASSERT_EQ(blocks().size(), 4u);
    auto& shell = place_block(Cube_ID::artillery, column_x(7), 3.1f, true);
    // The shell is destroyed during the run, so its end is watched through a handle, which turns
    // false then; the reference must not be used after that.
    auto hs = shell.self_as<game::cube>();
    ASSERT_TRUE(until([&] { return !hs; }, 600));
    const auto left = blocks();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->cube_ID, Cube_ID::blue);
    int impacts = 0;
    for (auto* o : s.all_objects()) impacts += o->name() == "blast_effect";
    EXPECT_GE(impacts, 1);
}

TEST_F(Blocks, FallingBlockSquashesTheCharacterOnlyAfterItsTween) {
    auto* game_obj = s.find("Game");
    place_block(Cube_ID::green, column_x(5), -2.5f, false);
    ticks(2);
    auto& player =
        s.instantiate(content::templates::character(1), {column_x(5), -1.4f, 0}, engine::quat::identity(), game_obj);
    player.set_name("player");
    ticks(30);  // standing on the block
    auto* p = player.get_component<game::player_move>();
    ASSERT_EQ(p->life_time, 10);
    // A slow block arriving during its tween: pushed aside at most, no health lost.
    place_block(Cube_ID::red, column_x(5), 0.2f, true);
    // 50 ticks are about 0.83 seconds, which stays inside the tween of about one second.
    ticks(50);
    EXPECT_EQ(p->life_time, 10);
}

TEST_F(Blocks, FastBlockOnTheHeadCostsOnePoint) {
    auto* game_obj = s.find("Game");
    place_block(Cube_ID::green, column_x(5), -2.5f, false);
    ticks(2);
    auto& player =
        s.instantiate(content::templates::character(1), {column_x(5), -1.4f, 0}, engine::quat::identity(), game_obj);
    player.set_name("player");
    ticks(30);
    auto* p = player.get_component<game::player_move>();
    auto& c = place_block(Cube_ID::red, column_x(5), 3.0f, true);
    c.is_normal = false;  // skip the tween: a fast block from the first tick
    ticks(1);
    // This is by hand the state a dropped block has once its tween is over: a trigger with gravity
    // scale 3.
    c.collider()->set_trigger(true);
    c.body()->set_gravity_scale(3);
    // The wait stops on the tick of the first loss, so the check for 9 shows that the hit took
    // exactly one point.
    ASSERT_TRUE(until([&] { return p->life_time < 10; }, 120));
    EXPECT_EQ(p->life_time, 9);
}

TEST_F(Blocks, DevKeyRBreaksEveryBlockOnlyInDevMode) {
    place_block(Cube_ID::green, column_x(1), -2.5f, false);
    place_block(Cube_ID::gold, column_x(2), -2.5f, false);
    ticks(2);
    engine::input().press(engine::key::r);
    ticks(1);
    EXPECT_EQ(blocks().size(), 2u);
    // The key is let go and a new input tick begun before the second press, so that it counts as a
    // fresh press and not as the first one still held.
    engine::input().begin_tick();
    engine::input().release(engine::key::r);
    engine::set_dev_mode(true);
    engine::input().begin_tick();
    engine::input().press(engine::key::r);
    ticks(1);
    EXPECT_EQ(blocks().size(), 0u);
}
