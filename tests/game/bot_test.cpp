#include "match_fixture.hpp"

#include <algorithm>
#include <set>

#include "app/bot.hpp"
#include "blocks/gold.hpp"
#include "engine/host/host_queue.hpp"

using namespace testing_game;

namespace {

class SmartBot : public game_fixture {
protected:
    std::unique_ptr<app::bot> bot = app::make_bot("smart", 5);
    engine::tick_hooks hooks{[this](engine::input_state& in) { bot->think(s, ui, in); }, {}};

    /// Ticks with the bot at the controls, as a run does, until `done` holds; false if it never did.
    bool play_until(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) step();
        return done();
    }
    virtual void step() { engine::step_tick(s, ui, hooks); }
};

/// Whole sessions: the bot taps its way round the screens; the test ends each match itself.
class SmartBotSession : public SmartBot {
protected:
    std::vector<std::string> seen;  // the screens since the last death, each as it came
    std::vector<int> roles_played;  // the role of each match begun
    bool answer_revives = false;    // a stand-in for the advert: every revive asked for is granted
    std::size_t asks = 0;

    void step() override {
        SmartBot::step();
        const std::string now = screen();
        if (seen.empty() || seen.back() != now) seen.push_back(now);
        if (auto* m = front().__game.get(); m && m != last_match.get()) {
            last_match = front().__game;
            roles_played.push_back(front().player_selective);
        }
        const auto& lines = log.lines();
        for (; read < lines.size(); ++read)
            if (lines[read].find("复活角色！！！") != std::string::npos) {
                ++asks;
                if (answer_revives) answer_in = 30;
            }
        if (answer_in > 0 && --answer_in == 0) s.host().post({"MyAPI", "SetReviveRole", {}});
    }
    /// A new run in the same save folder: an empty scene, a new bot, nothing seen yet.
    void fresh() {
        s.clear();
        engine::messenger::clear();
        engine::input() = engine::input_state{};
        bot = app::make_bot("smart", 5);
        seen.clear();
        roles_played.clear();
        last_match = {};
        read = log.lines().size();
        answer_in = 0;
    }
    bool saw(const std::string& screen_name) const { return std::count(seen.begin(), seen.end(), screen_name) > 0; }
    std::string trail() const {
        std::string out;
        for (const auto& n : seen) out += n + " > ";
        return out;
    }

    /// The bot works the match's controls: it runs the character about within a few seconds.
    bool plays_the_match() {
        return play_until([&] { return engine::input().script_axis() != 0; }, 300);
    }
    bool reach_a_match() {
        return play_until([&] { return screen() == "playing" && player() && player()->is_live; }, 900);
    }
    /// The character dies at once; true when the bot is playing a new match within the limit.
    bool lose_and_go_on() {
        const auto lost = front().__game;
        seen.clear();
        player()->GOD_bool = false;
        player()->Die();
        return play_until(
            [&] {
                auto* now = front().__game.get();
                return screen() == "playing" && now && now != lost.get() && player() && player()->is_live;
            },
            2400);
    }

private:
    engine::handle<game::game_controller> last_match;
    std::size_t read = 0;
    int answer_in = 0;
};

}  // namespace

TEST_F(SmartBot, PicksUpTheCoinsLyingOnTheStacks) {
    // A flat, mixed floor two blocks high: nothing to break, nothing dangerous.
    start_on_board("RGBYRGBYRGBY\nGBYRGBYRGBYR\n", 1, 40);
    const int gold = progress()->money;
    for (int c : {1, 10}) drop_coin({column_x(c), 0.5f, 0});
    ASSERT_TRUE(play_until([&] { return coins() == 0; }, 15 * 60)) << coins() << " coins left";
    EXPECT_TRUE(player()->is_live);
    play_until([&] { return !progress()->counting_money(); }, 120);
    EXPECT_EQ(progress()->money, gold + 4);
}

TEST_F(SmartBot, LeavesACoinOnIron) {
    // The coin lies on iron, where standing would kill: the bot keeps away and it stays.
    start_on_board("....#.......\nGBYRGBYRGBYR\n", 1, 40);
    drop_coin({column_x(4), 1.0f, 0});
    play_until([] { return false; }, 6 * 60);
    EXPECT_EQ(coins(), 1);
    EXPECT_TRUE(player()->is_live);
}

TEST_F(SmartBotSession, FromTheStartOrAQuickPlayItGoesFromMatchToMatch) {
    for (const bool quick : {false, true}) {
        SCOPED_TRACE(quick ? "quick play" : "start screen");
        fresh();
        if (quick) {
            start_match(2);
        } else {
            load_main_scene();
            EXPECT_EQ(screen(), "start");
        }
        ASSERT_TRUE(reach_a_match()) << trail();
        if (!quick) {
            EXPECT_EQ(trail(), "start > roles > playing > ");
        }
        for (int death = 0; death < 3; ++death) {
            ASSERT_TRUE(lose_and_go_on()) << "death " << death << ": " << trail();
            // Nothing answers a revive here: every way on leads back through the role screen.
            EXPECT_TRUE(saw("game over") && saw("roles")) << trail();
        }
        EXPECT_TRUE(plays_the_match());
    }
}

TEST_F(SmartBotSession, BuysRoleFourWhenItHasTheGold) {
    struct case_ {
        int money;
        bool buys;
    };
    for (const auto c : {case_{5000, true}, case_{1000, true}, case_{999, false}}) {
        SCOPED_TRACE(c.money);
        fresh();
        engine::settings().set_int("money", c.money);
        engine::settings().set_int("player3", 0);
        load_main_scene();
        ASSERT_TRUE(reach_a_match()) << trail();
        EXPECT_EQ(progress()->players[3] != 0, c.buys);
        EXPECT_EQ(engine::settings().get_int("player3", 0) != 0, c.buys);
        EXPECT_EQ(progress()->money, c.buys ? c.money - progress()->player4_price : c.money);
    }
}

TEST_F(SmartBotSession, TakesTheRolesItOwnsInTurn) {
    engine::settings().set_int("player3", 1);
    load_main_scene();
    ASSERT_TRUE(reach_a_match());
    for (int death = 0; death < 3; ++death) ASSERT_TRUE(lose_and_go_on()) << trail();
    ASSERT_EQ(roles_played.size(), 4u);
    // The role played least comes next: each pair of matches has both.
    EXPECT_EQ(std::set<int>(roles_played.begin(), roles_played.begin() + 2), (std::set<int>{1, 4}));
    EXPECT_EQ(std::set<int>(roles_played.begin() + 2, roles_played.end()), (std::set<int>{1, 4}));
}

TEST_F(SmartBotSession, NowAndThenVisitsTheShopOnTheWayBackAndTapsPacks) {
    load_main_scene();
    ASSERT_TRUE(reach_a_match());
    EXPECT_FALSE(saw("shop")) << "not on the way in";
    bool visited = false;
    for (int death = 0; death < 16 && !visited; ++death) {
        const int gold = progress()->money;
        ASSERT_TRUE(lose_and_go_on()) << trail();
        if (!saw("shop")) continue;
        visited = true;
        const auto from = std::find(seen.begin(), seen.end(), "roles");
        EXPECT_EQ(std::vector<std::string>(from, seen.end()),
                  (std::vector<std::string>{"roles", "start", "shop", "start", "roles", "playing"}));
        EXPECT_GE(progress()->money, gold + 500);
    }
    EXPECT_TRUE(visited) << "16 matches without a visit to the shop";
}

TEST_F(SmartBotSession, AsksForARevivePlaysTheRevivedMatchAndGoesOnWhenNoneComes) {
    for (const bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "answered" : "no answer");
        fresh();
        answer_revives = answered;
        load_main_scene();
        ASSERT_TRUE(reach_a_match());
        const std::size_t before = asks;
        for (int death = 0; death < 16 && asks == before; ++death) ASSERT_TRUE(lose_and_go_on()) << trail();
        ASSERT_EQ(asks, before + 1) << "16 offers and never a revive asked for";
        // Revived, the new match comes straight from the offer; otherwise the offer runs out.
        EXPECT_EQ(saw("roles"), !answered) << trail();
        EXPECT_EQ(saw("game over"), !answered) << trail();
        EXPECT_TRUE(plays_the_match());
    }
}
