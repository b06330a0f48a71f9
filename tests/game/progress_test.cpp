/*
 * Gold and score are changed directly or counted up over ticks, and the tests compare the fields,
 * the shown texts and the saved settings. The game-over tests use a small panel built by hand,
 * whose graph counts record events: game_over_init fills the texts, then game_over_score_show runs
 * the count and, for a new best, saves it. Later tests cover number formatting, praise words and
 * the pools of popups, where an instance is free while it is inactive.
 */
#include "match_fixture.hpp"

#include <filesystem>
#include <fstream>

#include "engine/core/log.hpp"
#include "engine/graph/state_graph.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/store/settings_format.hpp"
#include "engine/store/settings_store.hpp"
#include "progress/number_format.hpp"
#include "progress/object_pool.hpp"
#include "progress/popups.hpp"

using namespace testing_game;

namespace {

/// Counts the events a state graph receives.
struct event_counter : engine::graph_behaviour {
    // The graph takes ownership of the behaviour, so the count is kept outside, in the fixture,
    // where the test can read it.
    int* count;
    explicit event_counter(int* c) : count(c) {}
    void on_event(engine::state_graph&, std::string_view e) override {
        // Other events are ignored, so the count is the number of records announced.
        if (e == "start_show") ++*count;
    }
};

class Progress : public game_fixture {
protected:
    engine::ui_text* main_text = nullptr;
    engine::ui_text* best_text = nullptr;
    int record_events = 0;

    void SetUp() override {
        // The base has to set up first, since the main scene is loaded into what it prepares. The
        // panel comes after loading because progress() must exist to receive its handles.
        game_fixture::SetUp();
        load_main_scene();
        auto& panel = s.create("gameover");
        main_text = &panel.add_child("main").add_component<engine::ui_text>();
        auto& best = panel.add_child("best");
        best_text = &best.add_component<engine::ui_text>();
        best.add_component<engine::state_graph>(std::make_unique<event_counter>(&record_events));
        progress()->_over_score_main = engine::handle_of(main_text);
        progress()->_over_score_max = engine::handle_of(best_text);
    }
    std::string shown_money() { return progress()->_money_text->text; }
    std::string shown_score() { return progress()->_score_text->text; }
};

}  // namespace

TEST_F(Progress, CountUpsTruncateAndEndAtTheirCaps) {
    auto* p = progress();
    p->money = 999000;
    p->add_money(5000, true);
    // The field itself moves during the count, not just the text, so after 30 ticks it lies
    // between the start and the full sum.
    ticks(30);
    EXPECT_GT(p->money, 999000);
    EXPECT_LT(p->money, 1004000);
    ticks(40);
    // The full sum would be 1004000, but a counted addition ends at 999999.
    EXPECT_EQ(p->money, 999999);
    EXPECT_EQ(shown_money(), "999999");
    p->add_money(5000, false);  // immediate additions are not capped
    // 999999 + 5000 goes past the counted cap, and the same value is saved at once.
    EXPECT_EQ(p->money, 1004999);
    EXPECT_EQ(engine::settings().get_int("money", 0), 1004999);

    p->score = 99999990;
    // The second argument asks for a reset and the third for counting up. 99999990 + 100 would be
    // 100000090, so the count ends at its cap of 99999999.
    p->add_score(100, false, true);
    ticks(70);
    EXPECT_EQ(p->score, 99999999);
}

TEST_F(Progress, GoldAndScoreStopAtTheIntegerLimitInsteadOfWrapping) {
    constexpr int top = std::numeric_limits<int>::max();
    auto* p = progress();
    p->money = top;
    p->add_money(2, false);  // a coin
    EXPECT_EQ(p->money, top);
    EXPECT_EQ(engine::settings().get_int("money", 0), top);
    p->SeveMoney(3000);
    EXPECT_EQ(p->money, top);
    p->money = std::numeric_limits<int>::min() + 5;
    // The lower end holds too: five above the smallest int, minus 1000, stops at the smallest int
    // instead of wrapping to a large positive number.
    p->add_money(-1000, false);
    EXPECT_EQ(p->money, std::numeric_limits<int>::min());

    p->score = top - 10;
    p->add_score(1689, false, false);
    EXPECT_EQ(p->score, top);
    p->score = top - 10;
    // The cap lies far below the starting value here, so the score ends lower than it began.
    p->add_score(1689, false, true);  // counted up: ends at its own cap, passing no limit
    ticks(70);
    EXPECT_EQ(p->score, 99999999);
}

// A saved value play cannot give is damage: the default is used (there is no backup here).
TEST(SavedProgress, ValuesPlayCannotGiveReadAsDamage) {
    struct saved_case {
        const char* key;
        int value;
        bool kept;
    };
    // For money and score_max a negative value is refused, while the largest int and zero are
    // shown to be kept. For player2, 1 is kept and 2 is refused.
    const saved_case cases[] = {{"money", -5, false},     {"money", std::numeric_limits<int>::max(), true},
                                {"score_max", -1, false}, {"score_max", 0, true},
                                {"player2", 2, false},    {"player2", 1, true}};
    testing_game::temp_dir save;
    for (const saved_case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + std::to_string(c.value));
        // The folder is rebuilt for each case, so nothing that the previous store wrote can serve
        // as a backup.
        std::filesystem::remove_all(save.path);
        std::filesystem::create_directories(save.path);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the store opens it.
        std::ofstream((save.path / "settings.txt").string(), std::ios::binary)
            << engine::settings_format::serialize({{c.key, c.value}});

        engine::settings_store store;
        // The ranges are declared before the store is opened, so they are known when the file is
        // read.
        game::declare_saved_ranges(store);
        engine::log_capture log;
        store.open(save.path.string());
        // The default of -99 is not among the saved values, so a refused value cannot be mistaken
        // for a kept one.
        EXPECT_EQ(store.get_int(c.key, -99), c.kept ? c.value : -99);
        EXPECT_EQ(log.contains("is outside"), !c.kept);
    }
}

// A score at the integer limit is compared and saved as that limit: the float the panel counts
// with rounds it up past what an int holds.
TEST_F(Progress, AScoreAtTheIntegerLimitIsAlsoTheBestAtTheGameOver) {
    auto* p = progress();
    p->score = std::numeric_limits<int>::max();
    p->game_over_init();
    p->game_over_score_show();
    ticks(60);
    // The largest int, 2147483647, becomes 2147483648 as a float. The saved best must therefore
    // come from the integer score and not from the counted float.
    EXPECT_EQ(engine::settings().get_int("score_max", 0), std::numeric_limits<int>::max());
    EXPECT_EQ(record_events, 1);
}

TEST_F(Progress, OverlappingAdditionsAllReachTheTotal) {
    auto* p = progress();
    p->score = 0;
    p->add_score(200, false, true);
    ticks(20);
    p->add_score(250, false, true);  // a second chain while the first counts up
    ticks(10);
    p->add_score(10, false, false);  // and an immediate addition meanwhile
    ticks(80);
    // Each count has to add its own share to the current total. If it wrote its start plus its
    // progress, the 250 or the immediate 10 would be overwritten; instead 200 + 250 + 10 gives
    // 460.
    EXPECT_EQ(p->score, 460);
    EXPECT_EQ(shown_score(), "460");

    const int before = p->money;
    p->add_money(500, true);  // a gold pack counting up
    ticks(20);
    p->add_money(2, false);  // a coin picked up during it
    ticks(80);
    EXPECT_EQ(p->money, before + 502);
    EXPECT_EQ(shown_money(), std::to_string(before + 502));
}

TEST_F(Progress, ScoreResetStopsItsCountUp) {
    auto* p = progress();
    p->add_score(1000, false, true);
    ticks(10);
    p->add_score(0, true, false);
    // The wait is longer than a count needs to finish, so one that survived the reset would show
    // up as a score above 0.
    ticks(80);
    EXPECT_EQ(p->score, 0);
    EXPECT_EQ(shown_score(), "0");
}

TEST_F(Progress, GameOverWithNoHistoryAndZeroScore) {
    progress()->score = 0;
    progress()->game_over_init();
    EXPECT_EQ(main_text->text, "0");
    EXPECT_EQ(best_text->text, "No History");
    progress()->game_over_score_show();
    seconds(1.5);
    EXPECT_EQ(main_text->text, "0");
    EXPECT_EQ(best_text->text, "No History");
    // A score of 0 sets no record even without an earlier best, so the key must not be created.
    EXPECT_FALSE(engine::settings().has_key("score_max"));
    EXPECT_EQ(record_events, 0);
}

TEST_F(Progress, GameOverEqualToBestIsNoRecord) {
    engine::settings().set_int("score_max", 1000);
    progress()->score = 1000;
    progress()->game_over_init();
    EXPECT_EQ(best_text->text, "1000");
    progress()->game_over_score_show();
    seconds(1.5);
    EXPECT_EQ(main_text->text, "1000");
    // A record needs a score above the saved best; an equal one announces nothing.
    EXPECT_EQ(record_events, 0);
}

TEST_F(Progress, GameOverNewBestAfterCountAndPause) {
    engine::settings().set_int("score_max", 1000);
    progress()->score = 1234;
    progress()->game_over_init();
    progress()->game_over_score_show();
    // 15 ticks are 0.25 s, in the middle of the count. The checks that follow are at 0.65 s, when
    // the count is over, and at 0.95 s, after the pause.
    ticks(15);
    const int halfway = std::stoi(main_text->text);
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 1234);
    seconds(0.4);
    EXPECT_EQ(main_text->text, "1234");
    EXPECT_EQ(best_text->text, "1000");  // the 0.2 s pause before the record
    seconds(0.3);
    EXPECT_EQ(best_text->text, "1234");
    EXPECT_EQ(engine::settings().get_int("score_max", 0), 1234);
    EXPECT_EQ(record_events, 1);
}

TEST(NumberFormat, FloatGeneralFormat) {
    struct format_case {
        float v;
        const char* text;
    };
    // Seven significant digits are kept, so 12345678 is rounded to 1.234568E+07. The exponent form
    // begins at 10000000 and, for small values, below 0.0001.
    for (auto c : {format_case{0, "0"}, format_case{1234, "1234"}, format_case{9999999, "9999999"},
                   format_case{10000000, "1E+07"}, format_case{12345678, "1.234568E+07"}, format_case{1.5f, "1.5"},
                   format_case{-250, "-250"}, format_case{0.0001f, "0.0001"}, format_case{0.00001f, "1E-05"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(game::float_general(c.v), c.text);
    }
}

TEST(NumberFormat, PraiseWords) {
    struct praise_case {
        int n;
        const char* word;
    };
    // Cases sit on both sides of several steps: 3 and 4, 5 and 6, 9 and 10, 13 and 14. Zero and
    // negative numbers get the lowest word, and 14 and above the highest.
    for (auto c :
         {praise_case{-3, "OK"}, praise_case{0, "OK"}, praise_case{1, "OK"}, praise_case{3, "OK"},
          praise_case{4, "GOOD"}, praise_case{5, "GOOD"}, praise_case{6, "OSLICK"}, praise_case{9, "COOL"},
          praise_case{10, "NICE"}, praise_case{13, "PERFECT"}, praise_case{14, "SUPER"}, praise_case{40, "SUPER"}}) {
        SCOPED_TRACE(c.n);
        EXPECT_STREQ(game::praise_word(c.n), c.word);
    }
}

class Pools : public game_fixture {};

TEST_F(Pools, TenEachThenOneMoreWhenAllAreBusy) {
    start_match();
    ticks(1);
    auto* pool = s.find("Game")->get_component<game::object_pool>();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->evaluate_pool.size(), 10u);
    EXPECT_EQ(pool->grade_pool.size(), 10u);
    EXPECT_EQ(pool->player4_idol_pool.size(), 10u);
    // The lookup does not mark: two requests in a row give the same instance.
    EXPECT_EQ(pool->evaluate_pool_start(), pool->evaluate_pool_start());
    std::vector<engine::scene_object*> taken;
    for (int i = 0; i < 11; ++i) {
        auto* o = pool->evaluate_pool_start();
        // Activating is what marks an instance as taken. Ten go this way, and the eleventh request
        // finds none free and adds one to the pool.
        o->set_active(true);
        taken.push_back(o);
    }
    EXPECT_EQ(pool->evaluate_pool.size(), 11u);
    for (auto* o : taken) o->set_active(false);
    // Once they are inactive again, the search returns the first in the pool, so the added
    // instance is a reserve and does not take precedence.
    EXPECT_EQ(pool->evaluate_pool_start(), pool->evaluate_pool[0].get());
}

TEST_F(Pools, PopupsShowTheirTextRiseFadeAndReturn) {
    start_match();
    ticks(1);
    auto* pool = s.find("Game")->get_component<game::object_pool>();
    auto* o = pool->grade_pool_start();
    o->set_active(true);
    o->get_component<game::grade>()->show(12.6f);
    // The value is rounded to a whole number, so 12.6 is shown as +13.
    EXPECT_EQ(o->get_component<engine::text_mesh>()->text, "+13");
    o->get_component<game::grade>()->show(100);
    EXPECT_EQ(o->get_component<engine::text_mesh>()->text, "+100");
    o->set_position({0, 0, -1});
    o->get_component<engine::state_graph>()->send("start");
    seconds(0.3);
    EXPECT_GT(o->position().y, 0.1f);
    // The popup deactivates itself when its animation ends, which returns it to the pool without a
    // call from outside.
    ASSERT_TRUE(until([&] { return !o->active_self(); }, 120));

    auto* praise = pool->evaluate_pool_start();
    praise->set_active(true);
    praise->get_component<game::evaluate>()->show(13);
    EXPECT_EQ(praise->get_component<engine::text_mesh>()->text, "PERFECT");
    praise->get_component<game::evaluate>()->show_over(0);
    ticks(1);
    EXPECT_FALSE(praise->active_self());  // a fade of 0 hides on its first step
}
