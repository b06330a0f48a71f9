#include "match_fixture.hpp"

#include <algorithm>
#include <optional>

#include "player/roster.hpp"
#include <set>

#include "app/advert_standin.hpp"
#include "app/bot.hpp"
#include "blocks/gold.hpp"
#include "content/tuning.hpp"
#include "engine/host/bridge.hpp"
#include "engine/host/host_inbox.hpp"
#include "engine/host/host_queue.hpp"

using namespace testing_game;

namespace {

class SmartBot : public game_fixture {
protected:
    std::unique_ptr<app::bot> bot = app::make_bot("smart", 5);
    app::advert_standin* adverts = nullptr;  // the stand-in for the host activity, when in place
    engine::tick_hooks hooks{[this](engine::input_state& in) {
                                 if (adverts) adverts->advance();  // once a tick, as a run does
                                 bot->think(s, ui, in);
                             },
                             {}};

    void TearDown() override {
        engine::set_host_inbox(nullptr);
        if (adverts) engine::set_host(nullptr);
        adverts = nullptr;
        game_fixture::TearDown();
    }
    /// Puts the desktop stand-in for the host activity in place, answering as `m` says, or
    /// (nullopt) the platform's bridge with no activity behind it. Before the scene is built:
    /// the game looks for the activity as it starts.
    void use_adverts(std::optional<app::advert_standin::mode> m) {
        adverts = nullptr;
        engine::set_host(nullptr);
        if (m) {
            auto standin = std::make_unique<app::advert_standin>(*m);
            adverts = standin.get();
            engine::set_host(std::move(standin));
        }
        engine::set_host_inbox(&s.host());
    }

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
    bool answer_revives = false;  // a stand-in for the advert: every revive asked for is granted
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
    /// A new run in the same save folder: an empty scene, a new bot, nothing seen yet, no host
    /// activity.
    void fresh() {
        s.clear();
        use_adverts(std::nullopt);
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
        EXPECT_EQ(progress()->money, c.buys ? c.money - game::hero_of(4).price : c.money);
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
    enum class answer { posted, by_standin, none };
    for (const answer a : {answer::posted, answer::by_standin, answer::none}) {
        SCOPED_TRACE(a == answer::posted ? "posted" : a == answer::by_standin ? "the stand-in grants it" : "no answer");
        fresh();
        const bool answered = a != answer::none;
        answer_revives = a == answer::posted;
        if (a == answer::by_standin) use_adverts(app::advert_standin::mode::grant);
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

TEST_F(SmartBotSession, WithAHostItWatchesAVideoForRolesTwoAndThreeOnceTheGoldReachesTheirPriceAndPlaysThem) {
    using mode = app::advert_standin::mode;
    constexpr int two = game::roster[1].price, three = game::roster[2].price;
    struct case_ {
        const char* name;
        std::optional<mode> host;
        int money;
        std::set<int> asked;  // the roles whose prompt it answers yes, asking for the video
        std::set<int> owned;  // the roles it then has, and plays in turn
    };
    const case_ cases[] = {
        {"both prices", mode::grant, three, {2, 3}, {1, 2, 3}},
        {"role 2's price only", mode::grant, three - 1, {2}, {1, 2}},
        {"short of both", mode::grant, two - 1, {}, {1}},
        {"videos closed early", mode::deny, three, {2, 3}, {1}},
        {"no host activity", std::nullopt, three, {}, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        const std::size_t from = log.lines().size();
        auto logged = [&](const std::string& text) {
            return std::any_of(log.lines().begin() + std::ptrdiff_t(from), log.lines().end(),
                               [&](const std::string& l) { return l.find(text) != std::string::npos; });
        };
        use_adverts(c.host);
        engine::settings().set_int("money", c.money);
        for (int role : {2, 3, 4}) engine::settings().set_int(game::role_key(role), 0);
        load_main_scene();
        // Each video takes a while to come: reaching the match can take longer than usual.
        ASSERT_TRUE(play_until([&] { return screen() == "playing" && player() && player()->is_live; }, 2400))
            << trail();
        for (int role : {2, 3}) {
            SCOPED_TRACE(role);
            // The prompt's yes asks the host for the video of that role (its key counts from 0).
            EXPECT_EQ(logged("Role:" + std::to_string(role - 1)), c.asked.count(role) > 0);
            // A locked card it does not go for is never even tapped.
            if (!c.asked.count(role)) {
                EXPECT_FALSE(
                    logged("bot taps selectrole/slot" + std::to_string(role) + "/Mask" + std::to_string(role)));
            }
        }
        std::set<int> owned;
        for (int role = 1; role <= 4; ++role)
            if (progress()->players[std::size_t(role - 1)] != 0) owned.insert(role);
        EXPECT_EQ(owned, c.owned);
        EXPECT_EQ(progress()->money, c.money) << "a video costs no gold";
        // The unlocked roles are played: the role played least comes next.
        auto played_all = [&] {
            return std::all_of(c.owned.begin(), c.owned.end(), [&](int role) {
                return std::count(roles_played.begin(), roles_played.end(), role) > 0;
            });
        };
        for (int death = 0; death < 8 && !played_all(); ++death) ASSERT_TRUE(lose_and_go_on()) << trail();
        EXPECT_TRUE(played_all());
    }
}
