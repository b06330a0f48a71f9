/*
 * Checks the calendar day behind a daily challenge: reading it from text, stepping it, deriving
 * random streams from it and carrying it through a recording. No scene or match is started; the
 * tests work on plain values. A parsed date feeds daily_seed and daily_streams, and a recording
 * holds the date beside both stream states, which the last test writes out and reads back.
 */
#include <gtest/gtest.h>

#include <string>

#include "records/daily.hpp"
#include "records/run_recording.hpp"

TEST(DailyDate, ReadsOnlyRealDaysInOneShape) {
    struct {
        const char* text;
        bool ok;
    } cases[] = {
        {"2027-01-05", true},  {"2028-02-29", true},   {"2027-02-29", false},
        {"2027-13-01", false}, {"2027-00-10", false},  {"2027-04-31", false},
        {"2027-1-05", false},  {"2027-01-05 ", false}, {" 2027-01-05", false},
        {"+027-01-05", false}, {"1999-12-31", false},  {"2027/01/05", false},
        {"", false},           {"20270105xx", false},
    };
    for (const auto& c : cases) {
        const auto d = game::daily_date::parse(c.text);
        EXPECT_EQ(d.has_value(), c.ok) << c.text;
        // An accepted text must print back unchanged, so a day has one spelling only.
        if (d) {
            EXPECT_EQ(d->text(), c.text);
        }
    }
}

TEST(DailyDate, StepsAcrossMonthsAndYears) {
    const auto d = *game::daily_date::parse("2026-12-31");
    EXPECT_EQ(d.next().text(), "2027-01-01");
    EXPECT_EQ(d.next().previous(), d);
    EXPECT_EQ(game::daily_date::parse("2028-03-01")->previous().text(), "2028-02-29");
    EXPECT_EQ(game::daily_date::parse("1970-01-02"), std::nullopt);  // before the game's years
    // Thirty years of 365 days plus the 7 leap days from 1972 to 1996: 10950 + 7 = 10957.
    EXPECT_EQ(game::daily_date::parse("2000-01-01")->days_since_epoch(), 10957);
}

TEST(DailySeed, EachDayHasItsOwnStreamsAndTheyNeverChange) {
    const auto a = *game::daily_date::parse("2027-01-05");
    EXPECT_EQ(game::daily_streams(a), game::daily_streams(a));
    EXPECT_NE(game::daily_streams(a).first, game::daily_streams(a.next()).first);
    EXPECT_NE(game::daily_streams(a).first, game::daily_streams(a).second);
    // Fixed for good: every recorded daily of this day holds these streams.
    EXPECT_EQ(game::daily_seed(a), game::daily_seed(*game::daily_date::parse("2027-01-05")));
    // Compared before anything is drawn: the first stream is the state a generator holds straight
    // after seeding.
    engine::random_stream rules(game::daily_seed(a));
    EXPECT_EQ(rules.state(), game::daily_streams(a).first);
}

TEST(DailySeed, ARecordedDailyKeepsItsDayAndARunWithoutOneHasNone) {
    game::run_recording r;
    r.score = 900;
    r.ticks = 120;
    r.daily = game::daily_date::parse("2027-01-05");
    std::tie(r.rules_random, r.effects_random) = game::daily_streams(*r.daily);
    r.inputs = "12 run 1\n";
    std::string error;
    const auto back = game::run_recording::parse(r.serialize(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->daily, r.daily);
    EXPECT_EQ(back->serialize(), r.serialize());

    // With the day removed the text must not mention it at all, yet still parse.
    r.daily.reset();
    const auto plain = game::run_recording::parse(r.serialize(), error);
    ASSERT_TRUE(plain) << error;
    EXPECT_FALSE(plain->daily);
    EXPECT_EQ(r.serialize().find("daily"), std::string::npos);
}
