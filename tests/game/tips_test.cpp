// The tips of a player's first match: each shows once, at its moment, and never again on that
// save; a tap or a few seconds take it away; a save that has played before gets none.
#include "match_fixture.hpp"

#include "progress/saved_keys.hpp"
#include "content/feel/tips.hpp"
#include "engine/graph/state_graph.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/group_opacity.hpp"

using namespace testing_game;
using content::feel::tip_id;

namespace {

class Tips : public game_fixture {
protected:
    const content::feel::first_match_tips& tips() {
        return *s.find("Game")->get_component<content::feel::first_match_tips>();
    }
    std::string shown() { return content::feel::tip_on_screen(s); }
    /// Only `pending` is still to be taught on this save.
    void only_pending(tip_id pending) {
        engine::settings().set_int(game::saved_keys::tips_seen.name,
                                   game::saved_keys::tips_seen.highest & ~(1 << int(pending)));
    }
};

// A board, and what the player does, that brings each tip's moment within a few seconds.
struct moment {
    tip_id id;
    const char* board;
    void (*act)(engine::scene&);
};
const moment moments[] = {
    {tip_id::chain, "RRRRRRRRRRRR\n", [](engine::scene&) {}},  // comes by itself early on
    {tip_id::jump, "RRRRRRRRRRRR\n",
     [](engine::scene& sc) {
         if (auto* o = sc.find("player")) o->get_component<game::player_move>()->leap();
     }},
    {tip_id::deadly, "RRRRR.RRRRRR\n", [](engine::scene&) {}},  // the floor shows through
    {tip_id::gold, "RRRRR$RRRRRR\n", [](engine::scene&) {}},
    {tip_id::power, "RRRRRRRRRRRR\n",
     [](engine::scene& sc) {
         if (auto* o = sc.find("data_controller"))
             o->get_component<game::data_controller>()->add_score(100, false, false);
     }},
};

}  // namespace

TEST_F(Tips, EachShowsOnAFreshSaveAtItsMomentAndNotInTheNextMatch) {
    for (const auto& m : moments) {
        const std::string name = content::feel::tip(m.id).name;
        SCOPED_TRACE(name);
        s.clear();
        engine::messenger::clear();
        only_pending(m.id);
        start_on_board(m.board, 1, 1);
        const bool came = until(
            [&] {
                m.act(s);
                return shown() == name;
            },
            60 * 8);
        EXPECT_TRUE(came) << "the tip never showed";
        EXPECT_EQ(engine::settings().get_int(game::saved_keys::tips_seen.name, 0), game::saved_keys::tips_seen.highest);

        // The next match on the same save: the same moment comes, the tip does not.
        s.clear();
        engine::messenger::clear();
        start_on_board(m.board, 1, 1);
        const bool again = until(
            [&] {
                m.act(s);
                return !shown().empty();
            },
            60 * 8);
        EXPECT_FALSE(again) << "shown again: " << shown();
    }
}

TEST_F(Tips, AFreshSaveLearnsThemOneAtATimeAsTheirMomentsCome) {
    // The floor shows through a gap and a gold block lies there from the start; no block is hit.
    start_on_board("RRRR.$RRRRRR\n", 1, 1);
    std::vector<std::string> order;
    until(
        [&] {
            const auto now = shown();
            if (!now.empty() && (order.empty() || order.back() != now)) order.push_back(now);
            return order.size() >= 3;
        },
        60 * 30);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], "deadly") << "what kills comes first";
    EXPECT_EQ(order[1], "chain") << "then, unasked, how a hit works";
    EXPECT_EQ(order[2], "gold");
}

TEST_F(Tips, ATapOrAFewSecondsTakeATipAway) {
    start_on_board("RRRRRRRRRRRR\n", 1, 1);
    ASSERT_TRUE(until([&] { return shown() == "chain"; }, 60 * 8));
    ticks(30);
    engine::input().pointer_down(3, {100, 400});
    ticks(1);
    engine::input().pointer_up(3, {100, 400});
    EXPECT_TRUE(until([&] { return shown().empty(); }, 30)) << "a tap fades it out at once";

    s.clear();
    engine::messenger::clear();
    only_pending(tip_id::jump);
    start_on_board("RRRRRRRRRRRR\n", 1, 1);
    ASSERT_TRUE(until(
        [&] {
            player()->leap();
            return shown() == "jump";
        },
        60 * 8));
    int lasted = 0;
    while (!shown().empty() && lasted < 60 * 10) {
        ticks(1);
        ++lasted;
    }
    EXPECT_GE(lasted, int(content::feel::tip_seconds * 60) - 1);
    EXPECT_LE(lasted, int((content::feel::tip_seconds + 0.5) * 60));
}

TEST_F(Tips, ASaveThatHasPlayedBeforeGetsNone) {
    engine::settings().set_int("score_max", 1200);
    start_on_board("RRRRR$RRRRRR\n", 1, 1);
    EXPECT_FALSE(until([&] { return !shown().empty(); }, 60 * 25));
    EXPECT_EQ(engine::settings().get_int(game::saved_keys::tips_seen.name, 0), game::saved_keys::tips_seen.highest);
}

TEST_F(Tips, TheHeroIsNeverHiddenBehindATip) {
    start_on_board("RRRRRRRRRRRR\n", 1, 1);
    ASSERT_TRUE(until([&] { return shown() == "chain"; }, 60 * 8));
    ticks(15);
    auto* fade = s.find("tips")->find_child("panel")->get_component<engine::group_opacity>();
    EXPECT_FLOAT_EQ(fade->alpha, 1.f);
    // The hero up under the panel (as on a stack three rows high): the tip turns see-through.
    s.find("player")->set_position({0, 0.2f, 0});
    ticks(1);
    s.find("player")->set_position({0, 0.2f, 0});
    ticks(12);
    EXPECT_LT(fade->alpha, 0.3f);
}

// A mode banner has the screen to itself: a tip on show when it comes gives way, comes again
// once the banner has gone, and none starts while a banner shows.
TEST_F(Tips, ATipGivesWayToAModeBannerAndComesBackAfterIt) {
    start_on_board("RRRRRRRRRRRR\n", 1, 1);
    ASSERT_TRUE(until([&] { return shown() == "chain"; }, 60 * 8));
    auto* banner = s.find("Game")->find_child("mode_banner");
    const auto* picture = banner->get_component<engine::sprite_renderer>();
    banner->get_component<engine::state_graph>()->send("start");
    ticks(1);
    ASSERT_TRUE(picture->visible);
    EXPECT_TRUE(until([&] { return shown().empty(); }, 30));  // its fade-out
    while (picture->visible) {
        EXPECT_EQ(shown(), "");
        ticks(1);
    }
    EXPECT_TRUE(until([&] { return shown() == "chain"; }, 60 * 3));
}
