/*
 * Checks a table of listeners kept by event name, where a broadcast runs the listeners of one name
 * in the order they were added. The tests add listeners that write short strings into a list,
 * broadcast, and compare the whole list, so a wrong order shows up as well as a missing or extra
 * call. The table is shared by the whole process, so it is emptied before and after each test.
 * Errors are exceptions: a name without listeners or a mismatched signature throws, and inside a
 * scene's tick such an error is logged and the tick goes on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/messenger/messenger.hpp"

namespace {

using namespace engine;

class MessengerTest : public ::testing::Test {
protected:
    // Cleared on both sides: before, so that listeners left by other code cannot run here, and
    // after, because listeners made by record() hold a pointer to this fixture and must not
    // outlive it.
    void SetUp() override { messenger::clear(); }
    void TearDown() override { messenger::clear(); }
    std::vector<std::string> calls;
    // Makes an int listener that owns a copy of its label, so a temporary string may be passed.
    // Label and value are joined: "a" called with 7 writes "a7", and with -2 writes "a-2".
    auto record(const std::string& who) {
        return [this, who](int v) { calls.push_back(who + std::to_string(v)); };
    }
};

using MessengerBroadcast = MessengerTest;

TEST_F(MessengerBroadcast, RunsEveryListenerInOrderAddedInsideTheCall) {
    messenger::add_listener("score", record("a"));
    messenger::add_listener("score", record("b"));
    messenger::add_listener("other", record("x"));
    messenger::add_listener("score", record("c"));
    messenger::broadcast("score", 7);
    EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7", "c7"}));
    messenger::broadcast("score", -2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7", "c7", "a-2", "b-2", "c-2"}));
}

TEST_F(MessengerBroadcast, ZeroArgumentListenersRunInOrder) {
    messenger::add_listener("pause", [&] { calls.push_back("a"); });
    messenger::add_listener("pause", [&] { calls.push_back("b"); });
    messenger::broadcast("pause");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

TEST_F(MessengerBroadcast, ListenerAddedTwiceRunsTwiceAndRemovingOneCopyKeepsTheOther) {
    int owner = 0;
    const auto fn = record("f");
    // Same function, owner and tag twice: the two are not merged, and each copy has an id of its
    // own. The id removes the first, owner and tag the second, and after that the name counts as
    // having no listener at all.
    const auto first = messenger::add_listener("hit", fn, &owner, "hit");
    messenger::add_listener("hit", fn, &owner, "hit");
    messenger::broadcast("hit", 1);
    EXPECT_EQ(calls.size(), 2u);

    EXPECT_TRUE(messenger::remove_listener("hit", first));
    calls.clear();
    messenger::broadcast("hit", 1);
    EXPECT_EQ(calls.size(), 1u);

    EXPECT_TRUE(messenger::remove_owned_listener(&owner, "hit"));
    EXPECT_EQ(messenger::listener_count("hit"), 0u);
    EXPECT_THROW(messenger::broadcast("hit", 1), messenger_error);
}

TEST_F(MessengerBroadcast, NoListenerThrowsAndCallsNothing) {
    EXPECT_THROW(messenger::broadcast("nobody", 1), messenger_error);
    EXPECT_THROW(messenger::broadcast("nobody"), messenger_error);
    // Names are compared by case: a listener for "somebody" does not answer "Somebody".
    messenger::add_listener("somebody", record("a"));
    EXPECT_THROW(messenger::broadcast("Somebody", 1), messenger_error);
    EXPECT_TRUE(calls.empty());
}

TEST_F(MessengerBroadcast, ErrorNamesTheEvent) {
    try {
        messenger::broadcast("GameOver", 3);
        FAIL() << "no error";
    } catch (const messenger_error& e) {
        EXPECT_NE(std::string(e.what()).find("GameOver"), std::string::npos);
    }
}

TEST_F(MessengerBroadcast, ListenerExceptionEndsBroadcastAndLeavesTableUsable) {
    messenger::add_listener("boom", record("a"));
    // Sits between two recording listeners: the one before it has run, the one after it has not,
    // and the exception reaches the broadcaster with its own type, not wrapped.
    const auto bad = messenger::add_listener("boom", [](int) { throw std::runtime_error("bad"); });
    messenger::add_listener("boom", record("c"));
    EXPECT_THROW(messenger::broadcast("boom", 1), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1"}));
    // Removals happen at once again: the broadcast above is over.
    EXPECT_TRUE(messenger::remove_listener("boom", bad));
    calls.clear();
    // A table still marked as broadcasting after the exception would go wrong here; the remaining
    // two run in their old order.
    messenger::broadcast("boom", 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "c2"}));
}

struct signature_case {
    const char* what;
    bool first_takes_int;
    bool second_takes_int;
};
// GoogleTest finds this by argument-dependent lookup and prints the label instead of the raw bytes
// of the struct.
void PrintTo(const signature_case& c, std::ostream* os) { *os << c.what; }

class MessengerSignature : public MessengerTest, public ::testing::WithParamInterface<signature_case> {};

TEST_P(MessengerSignature, MixingSignaturesOnOneNameThrows) {
    const auto& c = GetParam();
    auto add = [](bool with_int) {
        if (with_int) return messenger::add_listener("e", [](int) {});
        return messenger::add_listener("e", [] {});
    };
    const auto id = add(c.first_takes_int);
    // The first listener fixes the signature of the name. The refused one must leave no trace,
    // hence the count of 1 below.
    EXPECT_THROW(add(c.second_takes_int), messenger_error);
    EXPECT_EQ(messenger::listener_count("e"), 1u);
    // A broadcast with the other signature throws too, although the name has a listener: it is not
    // quietly skipped.
    if (c.first_takes_int) {
        EXPECT_THROW(messenger::broadcast("e"), messenger_error);
    } else {
        EXPECT_THROW(messenger::broadcast("e", 1), messenger_error);
    }
    // Once every listener is gone the name is free for the other signature.
    messenger::remove_listener("e", id);
    EXPECT_NO_THROW(add(c.second_takes_int));
}

// The labels become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(MessengerCases, MessengerSignature,
                         ::testing::Values(signature_case{"IntThenNone", true, false},
                                           signature_case{"NoneThenInt", false, true}),
                         [](const auto& p) { return std::string(p.param.what); });

using MessengerRemoval = MessengerTest;

// An id counts only together with the name it was added under, 0 is not a listener's id, and a
// used id does not work twice. Each failed removal leaves the real listener in place, or the first
// true below would fail.
TEST_F(MessengerRemoval, UnknownIdOrWrongNameRemovesNothing) {
    const auto id = messenger::add_listener("a", record("a"));
    EXPECT_FALSE(messenger::remove_listener("b", id));
    EXPECT_FALSE(messenger::remove_listener("a", id + 100));
    EXPECT_FALSE(messenger::remove_listener("a", messenger::listener_id{0}));
    EXPECT_TRUE(messenger::remove_listener("a", id));
    EXPECT_FALSE(messenger::remove_listener("a", id));
}

TEST_F(MessengerRemoval, ByOwnerAndTagTakesTheLatestCopyOnly) {
    // An owner is just an address used as a key; these ints are not read through it.
    int me = 0, other = 0;
    messenger::add_listener("x", record("old"), &me, "t");
    messenger::add_listener("x", record("mine"), &me, "u");
    messenger::add_listener("x", record("theirs"), &other, "t");
    messenger::add_listener("x", record("new"), &me, "t");
    // Two entries match both owner and tag, "old" and "new"; the later one goes. Sharing just the
    // owner ("mine") or just the tag ("theirs") is not enough.
    EXPECT_TRUE(messenger::remove_owned_listener(&me, "t"));
    messenger::broadcast("x", 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"old0", "mine0", "theirs0"}));
}

TEST_F(MessengerRemoval, AllOfAnOwnerAcrossNames) {
    int me = 0, other = 0;
    messenger::add_listener("x", record("a"), &me, "t");
    messenger::add_listener(
        "y", [] {}, &me, "u");
    messenger::add_listener("x", record("b"), &other, "t");
    // Counts what it removed: one listener under "x" and one under "y", although the two have
    // different signatures.
    EXPECT_EQ(messenger::remove_all_listeners(&me), 2u);
    EXPECT_EQ(messenger::listener_count("y"), 0u);
    messenger::broadcast("x", 5);
    EXPECT_EQ(calls, (std::vector<std::string>{"b5"}));
}

using MessengerDuringBroadcast = MessengerTest;

TEST_F(MessengerDuringBroadcast, AddedListenerWaitsForTheNextBroadcast) {
    messenger::add_listener("e", [this](int v) {
        calls.push_back("a" + std::to_string(v));
        // Adds on the first broadcast alone; without the test of v, the second broadcast would add
        // yet another copy.
        if (v == 1) messenger::add_listener("e", record("late"));
    });
    messenger::broadcast("e", 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1"}));
    messenger::broadcast("e", 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a2", "late2"}));
}

TEST_F(MessengerDuringBroadcast, RemovedListenersThatHaveNotRunAreSkipped) {
    // Declared ahead and captured by reference, because the ids are known only after the listeners
    // have been added; the first listener reads them when the broadcast runs.
    messenger::listener_id self = 0, later = 0;
    self = messenger::add_listener("e", [&](int) {
        calls.push_back("self");
        messenger::remove_listener("e", self);  // removing the running listener
        messenger::remove_listener("e", later);
    });
    messenger::add_listener("e", record("kept"));
    later = messenger::add_listener("e", record("later"));
    messenger::broadcast("e", 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "kept1"}));
    calls.clear();
    messenger::broadcast("e", 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"kept2"}));
}

TEST_F(MessengerDuringBroadcast, ClearStopsTheRunningBroadcast) {
    // Empties the table while it is being walked. The second listener has not had its turn yet and
    // must not get it.
    messenger::add_listener("e", [](int) { messenger::clear(); });
    messenger::add_listener("e", record("after"));
    messenger::broadcast("e", 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_THROW(messenger::broadcast("e", 1), messenger_error);
}

TEST_F(MessengerDuringBroadcast, NestedBroadcastsOfOtherNamesRunInPlace) {
    messenger::add_listener("outer", [this](int v) {
        calls.push_back("outer");
        // Runs to its end before the outer listener goes on, so "inner2" (1 + 1) stands between
        // the two outer entries.
        messenger::broadcast("inner", v + 1);
        calls.push_back("outer-end");
    });
    messenger::add_listener("inner", record("inner"));
    messenger::broadcast("outer", 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner2", "outer-end"}));
}

// A broadcaster whose event nobody listens to: the error ends its update, the tick goes on.
struct broadcaster : component {
    bool reached_end = false;
    void update() override {
        messenger::broadcast("NobodyListens", 1);
        // Reached only if the broadcast returns, so the flag staying false shows that the error
        // ended this update.
        reached_end = true;
    }
};
struct counter : component {
    int updates = 0;
    void update() override { ++updates; }
};

using MessengerInScene = MessengerTest;

TEST_F(MessengerInScene, NoListenerErrorInUpdateIsLoggedWithObjectNameAndTickGoesOn) {
    scene s;
    auto& b = s.create("Director").add_component<broadcaster>();
    auto& c = s.create("Bystander").add_component<counter>();
    // Must exist before the ticks, since it collects the lines logged from here on.
    log_capture log;
    s.tick();
    s.tick();
    EXPECT_FALSE(b.reached_end);
    // Two ticks, two updates: the error in the other object's component cost this one nothing.
    EXPECT_EQ(c.updates, 2);
    ASSERT_FALSE(log.lines().empty());
    EXPECT_TRUE(log.contains("Director"));
    EXPECT_TRUE(log.contains("NobodyListens"));
}

}  // namespace
