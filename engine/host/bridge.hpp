#pragma once
// Calls from the game to the host activity: methods by name with a few plain arguments. On
// Android they reach the activity through JNI; elsewhere they are only logged.
//
//   engine::host().call("showLeaderboard", {best_score, std::string("daily")});
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

/// One argument of a host call. Write floats as floats (2.5f): a double literal matches none.
using host_value = std::variant<int, float, bool, std::string>;

/// `method(1, 2.5, true, "text")`: strings quoted with \" \\ and control bytes escaped.
std::string format_host_call(std::string_view method, const std::vector<host_value>& args);

class host_bridge {
public:
    virtual ~host_bridge();
    /// Calls the host's `method` with `args`, on the main thread. Never throws: a missing
    /// method or a failure in the host is logged and the game goes on.
    virtual void call(std::string_view method, std::vector<host_value> args) = 0;
    /// A host activity stands behind this bridge (Android's, or a stand-in for one).
    virtual bool has_activity() const { return true; }
};

/// Logs "host call method(args)" and does nothing else (desktop).
class log_bridge final : public host_bridge {
public:
    /// One log line per call.
    void call(std::string_view method, std::vector<host_value> args) override;
    bool has_activity() const override { return false; }
};

/// The bridge of this platform: JNI on Android, `log_bridge` elsewhere.
std::unique_ptr<host_bridge> make_platform_bridge();

/// A host activity is there to call (Android, or a stand-in put in place with `set_host`);
/// otherwise the game makes no host calls at all.
bool host_activity_present();

/// The process's bridge, made by `make_platform_bridge` on first use. Main thread only.
host_bridge& host();
/// Puts `b` in place of the process's bridge (nullptr: a fresh platform bridge) and returns
/// the previous one, so a test can put it back. References from `host()` taken before this
/// call are dangling afterwards.
std::unique_ptr<host_bridge> set_host(std::unique_ptr<host_bridge> b);

}  // namespace engine
