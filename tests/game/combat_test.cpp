#include "match_fixture.hpp"

#include "director/board.hpp"
#include "engine/messenger/messenger.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "blocks/chain.hpp"
#include "player/player_arms.hpp"
#include "progress/object_pool.hpp"

using namespace testing_game;
using game::Cube_ID;

namespace {

class Combat : public game_fixture {
protected:
    void play_on(const std::string& board, int role = 1) {
        start_on_board(board, role, 40);
        player()->GOD_bool = true;  // keep it out of harm unless a test says otherwise
        player()->_rigidbody2d->set_gravity_scale(0);
        s.find("player")->set_position({0, 3, 0});
    }
    /// The block at (column, row) of the board, or nullptr.
    game::cube* at(int column, int row) {
        for (auto* c : blocks()) {
            const auto p = c->object().position();
            if (std::abs(p.x - column_x(column)) < 0.2f && std::abs(p.y - (-2.5f + float(row))) < 0.3f) return c;
        }
        return nullptr;
    }
    int score() { return progress()->score; }
    /// Lets every count-up finish.
    void settle() { seconds(1.2); }
    int count_named(const std::string& name) {
        int n = 0;
        for (auto* o : s.all_objects()) n += o->name() == name && o->active_in_scene();
        return n;
    }
    int props() { return int(s.find_all_with_tag("prop").size()); }
};

}  // namespace

TEST(ChainScore, SinglePrecisionTruncated) {
    struct score_case {
        int n, score;
    };
    for (auto c :
         {score_case{1, 10}, score_case{2, 40}, score_case{5, 250}, score_case{9, 810}, score_case{13, 1689}}) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(game::chain_score(c.n), c.score);
    }
}

TEST_F(Combat, SingleBlockOfTwoPointsTakesTwoHitsForTen) {
    play_on("RGBYRGBYRGBY\n");
    auto* b = at(0, 0);
    ASSERT_NE(b, nullptr);
    b->life_time = 2;
    game::chain_hit(game::blow(*b->collider()), 1, player());
    EXPECT_FLOAT_EQ(b->life_time, 1);
    EXPECT_FALSE(b->dead());
    EXPECT_EQ(score(), 0);
    game::chain_hit(game::blow(*b->collider()), 1, player());
    EXPECT_TRUE(b->dead());
    EXPECT_EQ(score(), 10);
}

TEST_F(Combat, TwoReds) {
    play_on("RRGBYGBYGBYG\n");
    at(0, 0)->life_time = 1;
    at(1, 0)->life_time = 1;
    const auto chain = game::blow(*at(0, 0)->collider());
    ASSERT_EQ(chain.size(), 2u);
    game::chain_hit(chain, 1, player());
    // The praise pop-up says so.
    bool praised = false;
    for (auto* o : s.all_objects())
        if (auto* t = o->get_component<engine::text_mesh>()) praised |= t->text == "OK" && o->active_in_scene();
    EXPECT_TRUE(praised);
    settle();
    EXPECT_EQ(score(), 40);
    EXPECT_EQ(at(0, 0), nullptr);
    EXPECT_EQ(at(1, 0), nullptr);
    EXPECT_EQ(props(), 0);
}

TEST_F(Combat, FiveGiveAPropAndNineRefillHealth) {
    play_on("RRRRRGBYGBYG\n");
    for (int i = 0; i < 5; ++i) at(i, 0)->life_time = 0.1f;
    game::chain_hit(game::blow(*at(2, 0)->collider()), 1, player());
    settle();
    EXPECT_EQ(score(), 250);
    EXPECT_EQ(props(), 1);

    s.clear();
    engine::messenger::clear();
    play_on("RRR.........\nRRR.........\nRRRGBYGBYGBY\n");
    player()->life_time = 3;
    for (auto* c : blocks())
        if (c->cube_ID == Cube_ID::red) c->life_time = 0.1f;
    const auto chain = game::blow(*at(1, 1)->collider());
    ASSERT_EQ(chain.size(), 9u);
    game::chain_hit(chain, 1, player());
    settle();
    EXPECT_EQ(score(), 810);
    EXPECT_EQ(player()->life_time, 10);
    EXPECT_EQ(props(), 0);
}

TEST_F(Combat, ThirteenScore1689) {
    play_on("RRRRRRRRRRRR\n.R..........\n");
    // The board's first line above is row 1; flip: 12 reds on row 1 and one on the floor row.
    for (auto* c : blocks()) c->life_time = 0.1f;
    const auto chain = game::blow(*at(1, 0)->collider());
    ASSERT_EQ(chain.size(), 13u);
    game::chain_hit(chain, 1, player());
    settle();
    EXPECT_EQ(score(), 1689);
}

TEST_F(Combat, GoldJoinsARedChainButPassesNothingOn) {
    play_on("R$R.........\nGGGGGGGGGGGG\n");
    // Row 1: red, gold, red. The far red touches only the gold.
    const auto from_left = game::blow(*at(0, 1)->collider());
    ASSERT_EQ(from_left.size(), 2u);
    EXPECT_EQ(from_left[1]->cube_ID, Cube_ID::gold);
    // From the gold only gold, bombs and iron join.
    EXPECT_EQ(game::blow(*at(1, 1)->collider()).size(), 1u);
}

TEST_F(Combat, BombsJoinTheChainsBesideAboveAndBelowThem) {
    struct case_ {
        const char* board;
        int col, row;  // the red block struck
    };
    for (const case_& l : {case_{"R*R.........\nGGGGGGGGGGGG\n", 0, 1},  // bomb on the right
                           case_{"R*R.........\nGGGGGGGGGGGG\n", 2, 1},  // bomb on the left
                           case_{".*..........\n.R..........\nGGGGGGGGGGGG\n", 1, 1},  // bomb above
                           case_{".R..........\n.*..........\nGGGGGGGGGGGG\n", 1, 2}}) {  // bomb below
        s.clear();
        engine::messenger::clear();
        play_on(l.board);
        ASSERT_NE(at(l.col, l.row), nullptr) << l.board;
        const auto chain = game::blow(*at(l.col, l.row)->collider());
        ASSERT_EQ(chain.size(), 2u) << l.board;
        EXPECT_EQ(chain[1]->cube_ID, Cube_ID::bomb) << l.board;
    }
}

TEST_F(Combat, CrackedLookOnceBelowHalf) {
    play_on("RGBYRGBYRGBY\n");
    auto* b = at(0, 0);
    auto* sprite = b->object().get_component<engine::sprite_renderer>();
    b->life_time = 3;
    b->attacked();
    EXPECT_EQ(sprite->sprite_name(), "cube_red");
    b->life_time = 2;
    b->attacked();
    EXPECT_EQ(sprite->sprite_name(), "cube_red_cracked");
    sprite->set_sprite("cube_red");
    b->life_time = 1;
    b->attacked();
    EXPECT_EQ(sprite->sprite_name(), "cube_red");  // the crack is shown only once
    auto* gold = at(0, 0) ? at(0, 0) : b;
    (void)gold;
}

TEST_F(Combat, ShotsFlyPassTheCharacterSparkOnIronAndVanishAtTheBoundary) {
    play_on("..#.........\nRRRRRRRRRRRR\n");
    auto* p = player();
    // Fire right from column 0 at the iron block of column 2 (row 1).
    s.find("player")->set_position({column_x(0), -1.5f + 0.0f, 0});
    p->Attack();
    ASSERT_EQ(p->Poll_object_arms.size(), 1u);
    auto shot = p->Poll_object_arms[0];
    EXPECT_NEAR(shot->position().x, column_x(0) + 0.56f, 1e-4f);
    ASSERT_TRUE(until([&] { return !shot->active_self(); }, 60));
    EXPECT_EQ(count_named("spark"), 1);
    EXPECT_NE(at(2, 1), nullptr);  // iron takes no damage
    ticks(20);
    EXPECT_EQ(count_named("spark"), 0);  // the spark is gone after 0.2 s
    // Fired left along an empty row from the middle: no block, off through the wall, no spark.
    s.find("player")->set_position({column_x(6), 1.5f, 0});
    s.find("player")->set_rotation(engine::quat::euler(0, 180, 0));
    ticks(12);  // past the cooldown
    p->Attack();
    auto left_shot = p->arms;
    EXPECT_NEAR(left_shot->position().x, column_x(6) - 0.56f, 1e-4f);
    ASSERT_TRUE(until([&] { return !left_shot->active_self(); }, 120));
    EXPECT_EQ(count_named("spark"), 0);
}

TEST_F(Combat, ThrownStarFiredLeftKeepsGoingLeft) {
    play_on("RRRRRRRRRRRR\n", 2);
    s.find("player")->set_position({column_x(6), 1.5f, 0});
    s.find("player")->set_rotation(engine::quat::euler(0, 180, 0));
    player()->Attack();
    auto shot = player()->arms;
    float last = shot->position().x;
    for (int i = 0; i < 20; ++i) {
        s.tick();
        ASSERT_LT(shot->position().x, last);
        last = shot->position().x;
    }
    EXPECT_EQ(shot->get_component<game::player_arms>()->Arms_mode, game::arms_mode::Throw);
}

TEST_F(Combat, CooldownAndTheTwelfthShot) {
    play_on("RRRRRRRRRRRR\n");
    auto* p = player();
    s.find("player")->set_position({column_x(6), 1.5f, 0});
    p->Attack();
    seconds(0.1);
    p->Attack();  // 0.1 s later: still cooling down
    EXPECT_EQ(p->Poll_object_arms.size(), 1u);
    // Eleven shots in flight at once (the cooldown made short), then a twelfth.
    p->Attack_speed = 0.01f;
    seconds(0.2);
    for (int i = 0; i < 10; ++i) {
        p->Attack();
        ticks(1);
    }
    ASSERT_EQ(p->Poll_object_arms.size(), 11u);
    for (auto& h : p->Poll_object_arms) h->set_active(true);
    auto last = p->arms;
    p->Attack();
    EXPECT_EQ(p->Poll_object_arms.size(), 11u);
    EXPECT_EQ(p->arms, last);  // the last shot is taken back and fired again
    EXPECT_NEAR(last->position().x, column_x(6) + 0.56f, 1e-4f);
}

TEST_F(Combat, Player3StrikeRefusesBombsIronAndShells) {
    struct strike_case {
        const char* row;
        bool damaged;
    };
    for (auto c :
         {strike_case{"....R.......", true}, strike_case{"....*.......", false}, strike_case{"....#.......", false}}) {
        SCOPED_TRACE(c.row);
        s.clear();
        engine::messenger::clear();
        play_on(std::string(c.row) + "\nGGGGGGGGGGGG\n", 3);
        auto* target = at(4, 1);
        ASSERT_NE(target, nullptr);
        // Just left of the block, facing it.
        s.find("player")->set_position({column_x(4) - 0.5f - 0.3f - 0.1f, -1.5f, 0});
        player()->Attack();
        if (c.damaged) {
            EXPECT_FLOAT_EQ(target->life_time, 5 - 1.4f);
        } else {
            EXPECT_FLOAT_EQ(target->life_time, 5);
        }
    }
}

TEST_F(Combat, UpgradeSequences) {
    play_on("RRRRRRRRRRRR\n");
    auto* p = player();
    std::vector<float> speeds;
    while (p->add_move_speed(0.6f) == "SPEED UP") speeds.push_back(p->move_speed);
    ASSERT_EQ(speeds.size(), 4u);
    EXPECT_NEAR(speeds.back(), 5.4f, 1e-4f);
    int raises = 0;
    while (p->add_arms_power(0.3f) == "POWER UP") ++raises;
    EXPECT_EQ(raises, 7);
    EXPECT_NEAR(p->arms_power, 3.1f, 1e-4f);
    std::vector<float> gravities;
    while (p->add_gravity_leap_size() == "SPL UP") gravities.push_back(p->gravity_size);
    EXPECT_EQ(gravities, (std::vector<float>{4.5f, 5, 5.5f, 6}));
    EXPECT_FLOAT_EQ(p->leap_size, 900);
    EXPECT_FLOAT_EQ(p->_rigidbody2d->gravity_scale(), 6);
    // A flush of -1 everywhere changes nothing.
    p->_rigidbody2d->set_gravity_scale(1.5f);
    p->player_flush(-1, -1, -1, -1, -1, -1);
    EXPECT_FLOAT_EQ(p->_rigidbody2d->gravity_scale(), 1.5f);
    EXPECT_FLOAT_EQ(p->gravity_size, 6);
}

TEST_F(Combat, BombsSetEachOtherOff) {
    play_on("***.*.......\nRRRRRRRRRRRR\n");
    ASSERT_EQ(blocks().size(), 16u);
    at(0, 1)->Die();
    // The next bomb goes off, and the one after it: a chain reaction along the row.
    ASSERT_TRUE(until([&] { return at(2, 1) == nullptr; }, 60));
    EXPECT_EQ(at(1, 1), nullptr);
    ticks(30);
    EXPECT_NE(at(4, 1), nullptr);  // two columns from the last one: out of reach
    EXPECT_EQ(at(0, 0), nullptr);  // the blocks under the bombs broke too
}

TEST_F(Combat, ExplosionHittingTheCharacterStillBreaksWhatItTouchedInThatStep) {
    // A bomb with its eight neighbours, less the cell the character hovers in; the last place
    // is out of reach, and every block around the bomb breaks in all three.
    struct place {
        int col, row;
    };
    for (const place pl : {place{3, 1}, place{5, 1}, place{9, 3}}) {
        const bool reached = pl.col != 9;
        s.clear();
        engine::messenger::clear();
        std::string r2 = "...RRR......", r1 = "...R*R......";
        if (reached) r1[std::size_t(pl.col)] = '.';
        start_on_board(r2 + "\n" + r1 + "\nRRRRRRRRRRRR\n", 1, 1);
        s.find("player")->set_position({column_x(pl.col), -2.5f + float(pl.row) + 0.04f, 0});
        player()->_rigidbody2d->set_velocity({0, 0});
        player()->_rigidbody2d->set_gravity_scale(0);
        ticks(1);
        at(4, 1)->Die();
        ticks(3);
        EXPECT_EQ(player()->is_live, !reached) << pl.col;
        for (int row = 0; row < 3; ++row)
            for (int c = 3; c <= 5; ++c)
                EXPECT_EQ(at(c, row), nullptr) << "character at " << pl.col << ": " << c << "," << row;
    }
}

TEST_F(Combat, ExplosionHittingTheCharacterIsRemovedAtOnce) {
    play_on("....*.......\nRRRRRRRRRRRR\n");
    auto* p = player();
    p->GOD_bool = false;
    s.find("player")->set_position({column_x(3), -1.5f, 0});
    ticks(1);
    at(4, 1)->Die();
    int areas_after_hit = -1;
    for (int i = 0; i < 10 && areas_after_hit < 0; ++i) {
        s.tick();
        if (!p->is_live) {
            s.tick();
            areas_after_hit = count_named("area");
        }
    }
    EXPECT_FALSE(p->is_live);
    EXPECT_EQ(areas_after_hit, 0);
}
