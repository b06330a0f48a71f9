#include "match_fixture.hpp"

#include "app/bot.hpp"
#include "blocks/gold.hpp"
#include "engine/ui/ui_system.hpp"

using namespace testing_game;

namespace {

class SmartBot : public game_fixture {
protected:
    std::unique_ptr<app::bot> bot = app::make_bot("smart");
    engine::ui_system ui;

    /// Ticks with the bot at the on-screen controls, as a run does, until `done` holds; false if it never did.
    bool play_until(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) {
            bot->think(s, engine::input());
            ui.process_input(s);
            s.tick();
            engine::input().begin_tick();
        }
        return done();
    }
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
