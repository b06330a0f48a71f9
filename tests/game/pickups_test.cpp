/*
 * Coins and props are put at chosen positions on a small board, the scene is stepped by ticks, and
 * the tests compare gold, object counts and positions with values noted beforehand. Pickups are
 * destroyed while a test runs, so their fate is read through handles, which turn false once the
 * object is gone. Contact needs ticks after an object is placed: moving the character onto a
 * pickup collects nothing by itself. Where the character must not interfere, it is moved to a
 * distant column first.
 */
#include "match_fixture.hpp"

#include "blocks/gold.hpp"
#include "blocks/prop.hpp"
#include "director/board.hpp"
#include "engine/graph/state_graph.hpp"
#include "engine/messenger/messenger.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "player/afterimage.hpp"
#include "progress/object_pool.hpp"

using namespace testing_game;
using game::Cube_ID;

namespace {

class Pickups : public game_fixture {
protected:
    void play_on(const std::string& board, int role = 1) { start_on_board(board, role, 40); }
    // Searches by object name rather than through the coins, so an area that outlives its coin is
    // still counted. That is how the tests notice leftovers.
    int areas() {
        int n = 0;
        for (auto* o : s.all_objects()) n += o->name() == "gold_trigger";
        return n;
    }
    // The reference is good only while the prop exists. A test that expects the prop to go must
    // take a handle from it first.
    game::Prop& make_prop(int kind) {
        auto& o = s.instantiate(content::templates::prop(kind));
        ticks(1);  // its start places it
        return *o.get_component<game::Prop>();
    }
    /// Puts the character on the prop (the prop drifts: follow it for a tick).
    void touch(game::Prop& prop) {
        auto* pl = s.find("player");
        // Without gravity or speed the character stays where it is put, so the prop has time to
        // meet it. The gravity scale is not restored afterwards, and the caller still has to run
        // ticks for the contact.
        pl->get_component<engine::rigid_body>()->set_gravity_scale(0);
        pl->get_component<engine::rigid_body>()->set_velocity({0, 0});
        pl->set_position(prop.object().position());
    }
};

}  // namespace

TEST_F(Pickups, CoinCollectedOnTheFirstStepAfterItsDelay) {
    play_on("RRRRRRRRRRRR\n");
    auto* pl = s.find("player");
    const engine::vec3 at{column_x(3), -1.4f, 0};
    pl->set_position(at);
    const int gold = progress()->money;
    auto& coin = drop_coin(at);
    coin.get_component<engine::rigid_body>()->set_gravity_scale(0);
    auto hc = coin.self();
    int ticks_alive = 0;
    // The limit of 60 ticks ends the loop if the coin is never taken. The handle check after it
    // then fails instead of the test hanging.
    while (hc && ticks_alive < 60) {
        s.tick();
        ++ticks_alive;
    }
    EXPECT_FALSE(hc);
    EXPECT_EQ(progress()->money, gold + 2);
    // 0.4 s of delay from the coin's start, then the next physics step.
    EXPECT_GE(ticks_alive, 24);
    // At 60 ticks a second the 0.4 s delay is 24 ticks, and three more are allowed for start and
    // contact.
    EXPECT_LE(ticks_alive, 27);
    ticks(1);
    EXPECT_EQ(areas(), 0);
}

TEST_F(Pickups, CoinUnderARestingBlockVanishesForNothing) {
    play_on("GGGGGGGGGGGG\n");
    s.find("player")->set_position({column_x(10), 2.5f, 0});
    const int gold = progress()->money;
    // A coin in the cell of row 1 under a block resting on top of it (coin centre 0.45 below the block's bottom).
    auto& coin = drop_coin({column_x(4), -1.78f, 0});
    coin.get_component<engine::rigid_body>()->set_gravity_scale(0);
    // The lid is created solid, with its centre at -0.82. With gravity off for both bodies, the
    // gap between coin and lid stays as placed while the delay runs.
    auto& lid = place_block(Cube_ID::red, column_x(4), -1.78f + 0.46f + 0.5f, false);
    lid.object().get_component<engine::rigid_body>()->set_gravity_scale(0);
    auto hc = coin.self();
    // 20 ticks are 0.33 s, still inside the 0.4 s delay. The next 10 bring the total to 0.5 s,
    // past it.
    ticks(20);
    EXPECT_TRUE(hc);  // still protected
    ticks(10);
    EXPECT_FALSE(hc);
    EXPECT_EQ(progress()->money, gold);
}

TEST_F(Pickups, CoinAgainstATallerNeighbourIsNotCrushedByIt) {
    play_on("...R........\nGGGGGGGGGGGG\n");
    s.find("player")->set_position({column_x(10), 2.5f, 0});
    const int gold = progress()->money;
    // On the floor row of column 2, pressed against the side of the block standing in column 3.
    auto& coin = drop_coin({column_x(2) + 0.2f, -1.4f, 0});
    auto hc = coin.self();
    seconds(1.5);
    ASSERT_TRUE(hc) << "only a block lying on a coin crushes it";
    EXPECT_GT(hc->position().x, column_x(2));
    EXPECT_EQ(progress()->money, gold);
}

TEST_F(Pickups, LandingBlockDestroysACoinDuringItsDelay) {
    play_on("GGGGGGGGGGGG\n");
    s.find("player")->set_position({column_x(10), 2.5f, 0});
    auto& coin = drop_coin({column_x(4), -1.75f, 0});
    auto hc = coin.self();
    ticks(3);
    auto& falling = place_block(Cube_ID::blue, column_x(4), -0.2f, true);
    // At 12 units a second the block drops about 0.2 a tick, or 1.2 in six ticks, enough to cover
    // the 1.05 between the two centres after the coin is reached. Only nine ticks have passed by
    // then, so the delay protects a coin from a resting block but not from a landing one.
    falling.object().get_component<engine::rigid_body>()->set_velocity({0, -12});
    ticks(6);
    EXPECT_FALSE(hc);
}

TEST_F(Pickups, FiveCoinsGiveAtMostTenGold) {
    play_on("GGGGG$GGGGGG\n");
    auto* pl = s.find("player");
    // Invulnerability keeps a hit during the sweep from ending the match before the coins are
    // gathered.
    pl->get_component<game::player_move>()->GOD_bool = true;
    const int gold = progress()->money;
    for (auto* c : blocks())
        if (c->cube_ID == Cube_ID::gold) c->Die();
    ticks(1);
    EXPECT_EQ(coins(), 5);
    // The character sweeps the area for a while.
    for (int i = 0; i < 300; ++i) {
        s.tick();
        const auto coinsleft = s.find_all_with_tag("gold");
        if (coinsleft.empty()) break;
        pl->set_position(coinsleft[0]->position());
    }
    // Five coins at 2 gold give the upper limit of 10. The lower limit asks for one coin, since
    // others may be lost before they are reached.
    EXPECT_LE(progress()->money, gold + 10);
    EXPECT_GE(progress()->money, gold + 2);
}

TEST_F(Pickups, CoinsThrownAtTheWallsStayInThePlayfield) {
    play_on("GGGGGGGGGGGG\n");
    const int gold = progress()->money;
    for (float dir : {-1.f, 1.f}) {
        auto& c = drop_coin({dir * 5.3f, 1.f, 0});
        // A speed of 25 is about 0.42 units a tick, so from 5.3 a coin would pass the 6.45 limit
        // in three ticks if the wall did not hold it.
        c.get_component<engine::rigid_body>()->set_velocity({dir * 25.f, 8.f});
    }
    seconds(3);
    // A death stops the match, and stopping removes the coins, which would upset the sum below.
    ASSERT_TRUE(player()->is_live);
    // Each coin is either picked up (it may roll back to the character) or lies on the blocks.
    EXPECT_EQ(progress()->money - gold + 2 * coins(), 4);
    for (auto* c : s.find_all_with_tag("gold")) {
        EXPECT_LT(std::abs(c->position().x), 6.45f);
        EXPECT_GT(c->position().y, -2.f);
    }
}

TEST_F(Pickups, PropPlacementLifeAndFade) {
    play_on("GGGGGGGGGGGG\n");
    // Ten rounds with i % 5 place the five kinds twice each.
    for (int i = 0; i < 10; ++i) {
        auto& p = make_prop(i % 5);
        const auto pos = p.object().position();
        EXPECT_NEAR(pos.x, std::round(pos.x), 0.1f);  // a whole number, drifting a tick from it
        // Without the 0.1 margin for drift, x is a whole number from -5 to 4.
        EXPECT_GE(pos.x, -5.1f);
        EXPECT_LE(pos.x, 4.1f);
        EXPECT_GE(pos.y, 0.7f);
        EXPECT_LE(pos.y, 2.3f);
        EXPECT_FLOAT_EQ(p.object().local_scale().x, 0.5f);
        p.stop();
    }
    auto& p = make_prop(1);
    auto hp = p.self_as<game::Prop>();
    // The two waits bracket the start of the fade: full alpha at 14.8 s, less than full at 16.3 s.
    seconds(14.8);
    ASSERT_TRUE(hp);
    EXPECT_EQ(hp->object().get_component<engine::sprite_renderer>()->color.a, 1.f);
    seconds(1.5);
    ASSERT_TRUE(hp);
    EXPECT_LT(hp->object().get_component<engine::sprite_renderer>()->color.a, 1.f);  // fading
    // Still taken during the fade.
    const float speed = player()->move_speed;
    touch(*hp);
    ticks(2);
    EXPECT_FALSE(hp);
    EXPECT_NEAR(player()->move_speed, speed + 0.6f, 1e-4f);
}

TEST_F(Pickups, JudgeAtACorner) {
    play_on("GGGGGGGGGGGG\n");
    auto& p = make_prop(2);
    auto* g = p.object().get_component<engine::state_graph>();
    struct judge_case {
        float x, y, xs, ys;
        const char* event;
    };
    // The expected state gives the direction after the turn. With x at 6 and both speeds 1, the
    // prop turns left but keeps rising, hence L_top; at y 0 with speeds 1 and -1 it keeps going
    // right and turns up, hence R_top.
    for (auto c :
         {judge_case{6, 0, 1, 1, "L_top"}, judge_case{6, 2, 1, -1, "L_down"}, judge_case{-6, 2, -1, 1, "R_top"},
          judge_case{0, 0, 1, -1, "R_top"}, judge_case{0, 3, -1, 1, "L_down"}}) {
        SCOPED_TRACE(c.event);
        g->set_float("x", c.x);
        g->set_float("y", c.y);
        g->set_float("_x_speed", c.xs);
        g->set_float("_y_speed", c.ys);
        // No tick runs between setting the floats and reading the state, so the prop's own
        // movement cannot change the input of Judge.
        p.Judge();
        EXPECT_EQ(g->active_state(), c.event);
    }
}

TEST_F(Pickups, GreenShowsGodAndTheHatSwitchesTheMode) {
    play_on("GGGGGGGGGGGG\n");
    auto& green = make_prop(4);
    touch(green);
    ticks(2);
    EXPECT_TRUE(player()->GOD_bool);
    bool shown = false;
    // An inactive text with the same words does not count; the object has to be active in the
    // scene.
    for (auto* o : s.all_objects())
        if (auto* t = o->get_component<engine::text_mesh>()) shown |= t->text == "GOD!" && o->active_in_scene();
    EXPECT_TRUE(shown);

    auto& hat = make_prop(0);
    touch(hat);
    ticks(2);
    const auto mode = director()->game_mode;
    // Three modes are accepted, so the result does not depend on which of them the hat gives.
    EXPECT_TRUE(mode == game::Game_mode::Make || mode == game::Game_mode::tierce || mode == game::Game_mode::Big_Bang);
}

TEST_F(Pickups, MatchStopRemovesPropsAndCoinsWithTheirAreas) {
    play_on("GGGGGGGGGGGG\n");
    s.find("player")->set_position({column_x(10), 2.5f, 0});
    make_prop(1);
    make_prop(3);
    drop_coin({column_x(2), 0, 0});
    drop_coin({column_x(6), 0, 0});
    ticks(2);
    // Checking that both areas exist first gives the later count of zero its meaning.
    ASSERT_EQ(areas(), 2);
    director()->Scene_stop();
    ticks(1);
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(areas(), 0);
    EXPECT_EQ(s.find_all_with_tag("prop").size(), 0u);
    int smoke = 0;
    for (auto* o : s.all_objects()) smoke += o->name() == "smoke";
    // Two props and two coins account for the four puffs. It is a lower limit, so other smoke does
    // no harm.
    EXPECT_GE(smoke, 4);
}

TEST_F(Pickups, BlinkTriplesSpeedOnceAndLeavesAfterimages) {
    play_on("GGGGGGGGGGGG\n", 4);
    auto* p = player();
    const float speed = p->move_speed;
    p->Blink();
    EXPECT_FLOAT_EQ(p->move_speed, speed * 3);
    // Were the factor applied again, a speed of 3 would go to 27 instead of staying at 9.
    p->Blink();  // during a blink: nothing
    EXPECT_FLOAT_EQ(p->move_speed, speed * 3);
    // A blue prop during the blink raises the tripled speed, and the raise is lost at the end.
    p->add_move_speed(0.6f);
    ticks(2);
    auto* pool = s.find("Game")->get_component<game::object_pool>();
    ASSERT_TRUE(until([&] { return !p->blinking(); }, 60));
    // The old speed is put back rather than divided out: 3 becomes 9, then 9.6 with the raise, and
    // ends at 3, not 3.2.
    EXPECT_FLOAT_EQ(p->move_speed, speed);
    // Standing still, the afterimages piled up where it stands.
    int shown = 0;
    const auto here = s.find("player")->position();
    for (auto& h : pool->player4_idol_pool)
        if (h && h->active_self()) {
            ++shown;
            EXPECT_NEAR(h->position().x, here.x, 0.05f);
        }
    EXPECT_GE(shown, 6);
    seconds(1.2);
    // Inactive is what makes an instance available again, so one left active would be lost to
    // later blinks.
    for (auto& h : pool->player4_idol_pool) EXPECT_FALSE(h->active_self());  // faded back into the pool
}

TEST_F(Pickups, OnlyPlayer4Blinks) {
    play_on("GGGGGGGGGGGG\n", 1);
    const float speed = player()->move_speed;
    player()->Blink();
    EXPECT_FLOAT_EQ(player()->move_speed, speed);
    ticks(2);
    EXPECT_FALSE(s.find("FingerpadControlsCanvas")->find_child("skill")->active_self());
}
