#pragma once
// Input scripts: every input of a run, tick by tick, as a readable text file. A recorded run
// played back with the same seed is the same run; a hand-written script is a replay too.
//
//   # chromafall input script
//   120 run 1            the joystick's horizontal value from this tick on (-1..1; 0 lets go)
//   130 jump press       the on-screen buttons: jump, attack, skill; press or release
//   135 jump release
//   400 key r press      any other key by name (as --help lists them), press or release
//   900 back             the back key (Escape)
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"

namespace engine {
class scene_object;
class component;
class scene;
class input_state;
}  // namespace engine

namespace app {

struct script_line {
    std::uint64_t tick = 0;
    enum class kind { run, button, key, back } what = kind::run;
    std::string name;    // button or key name
    bool press = false;  // press or release
    float value = 0;     // run
};

/// Parses a script; on a mistake fills `error` with the line number and returns nothing.
std::optional<std::vector<script_line>> parse_script(const std::string& text, std::string& error);
std::string format_line(const script_line& l);

/// Plays a script into the input before each tick.
class script_player {
public:
    explicit script_player(std::vector<script_line> lines) : lines_(std::move(lines)) {}
    /// Applies the lines of `tick` to `in`.
    void apply(std::uint64_t tick, engine::input_state& in);
    bool finished() const { return next_ >= lines_.size(); }

private:
    std::vector<script_line> lines_;
    std::size_t next_ = 0;
};

/// Watches what the controls did each tick (after the input was routed) and writes it down:
/// the joystick's value, every press and release of the on-screen buttons (a tap within one
/// tick included), and every other key.
class script_recorder {
public:
    script_recorder() = default;
    ~script_recorder();
    script_recorder(const script_recorder&) = delete;
    script_recorder& operator=(const script_recorder&) = delete;

    /// Call before the UI takes this tick's input (it starts listening to a new controls layout).
    void prepare(engine::scene& s);
    /// Call after the UI has taken this tick's input and before the tick runs.
    void observe(engine::scene& s, const engine::input_state& in);
    const std::vector<script_line>& lines() const { return lines_; }
    std::string text() const;

private:
    void listen_to(engine::scene_object& pad);
    void forget_pad();

    std::vector<script_line> lines_;
    std::vector<std::pair<std::string, bool>> pending_;  // button events of this tick, in order
    float axis_ = 0;
    engine::handle<engine::scene_object> pad_;
    struct listening {
        engine::handle<engine::component> button;
        std::uint32_t press_id, release_id;
    };
    std::vector<listening> listeners_;
};

}  // namespace app
