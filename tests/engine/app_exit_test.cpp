#include <gtest/gtest.h>

#include <csignal>

#include "engine/core/app_exit.hpp"

// A headless run stopped from outside (Ctrl+C, a soak script's SIGTERM) ends like any other.
TEST(AppExit, SignalsAskTheRunnerToEnd) {
    engine::clear_quit_request();
    engine::quit_on_signals();
    for (const int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        EXPECT_FALSE(engine::quit_requested());
        std::raise(sig);
        EXPECT_TRUE(engine::quit_requested());
        engine::clear_quit_request();
    }
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}
