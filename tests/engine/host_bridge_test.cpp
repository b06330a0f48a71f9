/*
 * Checks how calls from the game to its host are turned into text and where they go. host()
 * returns the current bridge, which by default logs one line per call, and set_host() swaps in
 * another and hands back the old one. The recording bridge formats its calls with the same
 * function that the first tests check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/host/bridge.hpp"

namespace {

using namespace engine;

struct format_case {
    const char* name;
    std::vector<host_value> args;
    const char* expected;
};
// Cases print by name, so test lists stay readable.
void PrintTo(const format_case& c, std::ostream* os) { *os << c.name; }

class HostBridgeFormat : public ::testing::TestWithParam<format_case> {};

TEST_P(HostBridgeFormat, ShowsEveryArgumentByKind) {
    EXPECT_EQ(format_host_call("share", GetParam().args), GetParam().expected);
}

// 0.1f must print as 0.1, without float noise. Quotes and backslashes get a backslash, a newline
// becomes \x0a, and other UTF-8 text stays as it is. The bare literal guards against a char
// pointer turning into a bool.
INSTANTIATE_TEST_SUITE_P(
    HostBridgeCases, HostBridgeFormat,
    ::testing::Values(format_case{"NoArguments", {}, "share()"},
                      format_case{"NumbersAndBools", {-3, 0.1f, true, false}, "share(-3, 0.1, true, false)"},
                      format_case{
                          "EscapedText", {std::string("最高分 \"9\"\\\n")}, "share(\"最高分 \\\"9\\\"\\\\\\x0a\")"},
                      format_case{"LiteralText", {"literal"}, "share(\"literal\")"}),
    [](const auto& p) { return std::string(p.param.name); });

struct recording_bridge : host_bridge {
    // Not owned; the vector must outlive the time this bridge is installed.
    std::vector<std::string>* calls;
    explicit recording_bridge(std::vector<std::string>* c) : calls(c) {}
    void call(std::string_view method, std::vector<host_value> args) override {
        calls->push_back(format_host_call(method, args));
    }
};

TEST(HostBridge, DesktopCallOnlyLogs) {
    log_capture log;
    host().call("rateGame", {5, std::string("menu")});
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "host call rateGame(5, \"menu\")");
}

TEST(HostBridge, ReplaceableAndRestorable) {
    std::vector<std::string> calls;
    // `previous` owns the old bridge. It has to go back before the test ends, or later calls would
    // write to a vector that is gone.
    auto previous = set_host(std::make_unique<recording_bridge>(&calls));
    {
        log_capture log;
        host().call("vibrate", {20});
        EXPECT_TRUE(log.lines().empty());
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"vibrate(20)"}));
    set_host(std::move(previous));
    log_capture log;
    host().call("vibrate", {20});
    EXPECT_TRUE(log.contains("host call vibrate(20)"));
}

}  // namespace
