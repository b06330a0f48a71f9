/*
 * Checks the path from the host to the scene: any thread may post a message naming an object and a
 * method, and the next scene tick delivers it on the thread that runs the tick. The receiver
 * component records each call with its thread and tick. Messages that can't be delivered are
 * logged and dropped without stopping the tick. The last test goes through the global inbox, which
 * forwards to whichever queue is attached.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/host/host_inbox.hpp"
#include "engine/host/host_queue.hpp"

namespace {

using namespace engine;

// The activity's counterpart in the scene: records what the host sent and when.
struct receiver : component {
    struct call {
        std::string method;
        std::string arg;
        std::thread::id thread;
        std::uint64_t tick;
    };
    std::vector<call> calls;
    // Set by update() and not cleared here, so it tells that at least one update has run.
    bool updated_this_tick = false;
    void awake() override {
        expose_to_host("OnPurchase", [this](const std::string& a) { record("OnPurchase", a); });
        expose_to_host("OnResume", [this] { record("OnResume", "-"); });
        expose("Internal", [this] { record("Internal", "-"); });  // for the game's own code only
        // Throws on purpose, to show that an error in a receiver is caught and logged by the
        // delivery.
        expose_to_host("Explode", [](const std::string&) { throw std::runtime_error("bad purchase"); });
    }
    void update() override { updated_this_tick = true; }
    void record(const char* m, const std::string& a) {
        calls.push_back({m, a, std::this_thread::get_id(), owner_scene().clock().tick});
    }
};

class HostQueueTest : public ::testing::Test {
protected:
    scene s;
    receiver& r = s.create("Activity").add_component<receiver>();
};

using HostQueue = HostQueueTest;

TEST_F(HostQueue, MessageFromAnotherThreadArrivesOnTheNextTickOnTheMainThread) {
    s.tick();
    std::thread sender([&] { s.host().post({"Activity", "OnPurchase", std::string("gold_pack")}); });
    // Joined before the checks, so an empty list means that the message waits in the queue, not
    // that the thread is late.
    sender.join();
    EXPECT_TRUE(r.calls.empty());
    EXPECT_EQ(s.host().pending(), 1u);

    // Taken before the tick. The receiver must see the same number, so delivery comes before the
    // clock moves on.
    const auto tick = s.clock().tick;
    s.tick();
    ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_EQ(r.calls[0].method, "OnPurchase");
    EXPECT_EQ(r.calls[0].arg, "gold_pack");
    EXPECT_EQ(r.calls[0].thread, std::this_thread::get_id());
    EXPECT_EQ(r.calls[0].tick, tick);
    EXPECT_EQ(s.host().pending(), 0u);
    // A further tick must not deliver the message again.
    s.tick();
    EXPECT_EQ(r.calls.size(), 1u);
}

TEST_F(HostQueue, NothingIsDeliveredInsidePost) {
    s.host().post({"Activity", "OnResume", std::nullopt});
    s.host().post({"Activity", "OnPurchase", std::string("x")});
    EXPECT_TRUE(r.calls.empty());
    s.tick();
    ASSERT_EQ(r.calls.size(), 2u);
    EXPECT_EQ(r.calls[0].method, "OnResume");
    EXPECT_EQ(r.calls[1].arg, "x");
}

TEST_F(HostQueue, MessagesPostedWhileTicksRunAllArriveInOrder) {
    constexpr int count = 2000;
    std::atomic<bool> done{false};
    std::thread sender([&] {
        for (int i = 0; i < count; ++i) s.host().post({"Activity", "OnPurchase", std::to_string(i)});
        done = true;
    });
    while (!done) s.tick();
    sender.join();
    // The last messages may be posted after the loop's final tick has emptied the queue. With the
    // sender joined, one more tick collects them all.
    s.tick();
    ASSERT_EQ(r.calls.size(), std::size_t(count));
    for (int i = 0; i < count; ++i) ASSERT_EQ(r.calls[std::size_t(i)].arg, std::to_string(i));
}

struct bad_message_case {
    const char* name;
    host_message message;
    const char* logged;
};
void PrintTo(const bad_message_case& c, std::ostream* os) { *os << c.name; }

// Adds the parameter to the shared fixture through WithParamInterface, so `s` and `r` are the same
// as in the other tests.
class HostQueueBadMessage : public HostQueueTest, public ::testing::WithParamInterface<bad_message_case> {};

TEST_P(HostQueueBadMessage, IsLoggedAndDropped) {
    // An object that exists but is inactive is reported as missing, just like an unknown name.
    s.create("Sleeping").set_active(false);
    s.host().post(GetParam().message);
    // Starts after the post, so the line found must come from the tick.
    log_capture log;
    s.tick();
    EXPECT_TRUE(r.calls.empty());
    EXPECT_TRUE(log.contains(GetParam().logged)) << (log.lines().empty() ? "" : log.lines()[0]);
    EXPECT_EQ(s.host().pending(), 0u);
    // A second tick with an empty log shows that the message is not tried again.
    log.clear();
    s.tick();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(r.updated_this_tick);
}

// "Internal" is exposed, but not to the host, so it counts as having no receiver. In RawBytes the
// byte 0xff and the newline are logged as \xff and \x0a, which keeps the entry on one line.
INSTANTIATE_TEST_SUITE_P(
    HostQueueCases, HostQueueBadMessage,
    ::testing::Values(
        bad_message_case{"MissingObject", {"Nobody", "OnPurchase", std::nullopt}, "missing object 'Nobody'"},
        bad_message_case{"InactiveObject", {"Sleeping", "OnPurchase", std::nullopt}, "missing object 'Sleeping'"},
        bad_message_case{"MissingMethod", {"Activity", "OnRefund", std::nullopt}, "'OnRefund' has no receiver"},
        bad_message_case{"NotForTheHost", {"Activity", "Internal", std::nullopt}, "'Internal' has no receiver"},
        bad_message_case{"RawBytes", {"Act\xffivity\n", "x", std::nullopt}, "missing object 'Act\\xffivity\\x0a'"},
        bad_message_case{
            "ReceiverThrows", {"Activity", "Explode", std::string("1")}, "error in Explode of Activity: bad purchase"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(HostQueue, InboxReachesTheAttachedSceneUntilDetached) {
    set_host_inbox(&s.host());
    std::thread sender([] { EXPECT_TRUE(post_to_host_inbox({"Activity", "OnResume", std::nullopt})); });
    sender.join();
    // The inbox holds a plain pointer, so it must be detached before the scene goes. The message
    // posted earlier is already in the scene's queue and still arrives; the one after this is
    // refused, which leaves one call.
    set_host_inbox(nullptr);
    EXPECT_FALSE(post_to_host_inbox({"Activity", "OnResume", std::nullopt}));
    s.tick();
    EXPECT_EQ(r.calls.size(), 1u);
}

}  // namespace
