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
//   950 pointer -1 press 640 400    a mouse (-1) or a finger (0 and up) goes down, moves or comes
//   953 pointer -1 move 650 410     up, at a point of the 1280 × 720 reference area: x to the
//   955 pointer -1 release 650 410  right, y down from its top-left corner (window pixels in a
//   990 tap 640 400                 1280 × 720 target); a tap is finger 0 down and up in one tick
//   1200 host SetReviveRole         a callback of the host activity (a method and at most one
//   1300 host SetUnLockRole player2 word), delivered through the host inbox as Android's are
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"

namespace engine {
class scene_object;
class component;
class scene;
class input_state;
class ui_system;
}  // namespace engine

namespace app {

struct script_line {
    std::uint64_t tick = 0;
    enum class kind { run, button, key, back, pointer, tap, host } what = kind::run;
    std::string name;  // button or key name; host: the method
    bool press = false;  // press or release
    float value = 0;  // run
    enum class step { press, move, release } pointer_step = step::press;  // pointer
    int pointer_id = 0;  // pointer; a tap is pointer 0
    double x = 0, y = 0;  // pointer and tap: reference-area units, y down from the top-left
    std::optional<std::string> host_arg = std::nullopt;  // host
};

/// Reference-area point (x right, y down from the top-left of the 1280 × 720 area) → the UI
/// target's pixels, letterbox included; and back. The same mapping as ui_system::to_pixels,
/// with y measured from the top; exact both ways for a target of the same size.
engine::vec2 reference_to_pixels(const engine::ui_system& ui, double x, double y);
void pixels_to_reference(const engine::ui_system& ui, engine::vec2 pixel, double& x, double& y);

/// Parses a script; on a mistake fills `error` with the line number and returns nothing.
std::optional<std::vector<script_line>> parse_script(const std::string& text, std::string& error);
std::string format_line(const script_line& l);
/// The same line appended to `out` with `tick` as its tick (nothing allocated when `out` has room).
void append_line(std::string& out, const script_line& l, std::uint64_t tick);

/// Plays a script into the input before each tick.
class script_player {
public:
    explicit script_player(std::vector<script_line> lines) : lines_(std::move(lines)) {}
    /// Applies the lines of `tick` to `in`; pointers go in at `ui`'s target pixels, as the
    /// devices feed them.
    void apply(std::uint64_t tick, engine::input_state& in, const engine::ui_system& ui);
    bool finished() const { return next_ >= lines_.size(); }

private:
    std::vector<script_line> lines_;
    std::size_t next_ = 0;
};

/// Watches what the controls did each tick (after the input was routed) and writes it down:
/// the joystick's value, every press and release of the on-screen buttons (a tap within one
/// tick included), every other key, and the mouse and fingers - except those the on-screen
/// controls hold, whose work the joystick and button lines already carry.
class script_recorder {
public:
    script_recorder();
    ~script_recorder();
    script_recorder(const script_recorder&) = delete;
    script_recorder& operator=(const script_recorder&) = delete;

    /// Call before the UI takes this tick's input, once it is fed (it starts listening to a new
    /// controls layout and sees which widget each new press will reach).
    void prepare(engine::scene& s, engine::ui_system& ui, const engine::input_state& in);
    /// Call after the UI has taken this tick's input and before the tick runs.
    void observe(engine::scene& s, const engine::ui_system& ui, const engine::input_state& in);
    const std::vector<script_line>& lines() const { return lines_; }
    /// Forgets the lines written so far (a tape that takes them as they come), keeping the room.
    void clear_lines() { lines_.clear(); }
    /// Starts again as a new recorder would, keeping the room it has grown.
    void restart();
    std::string text() const;
    /// Notes a line the recorder cannot see for itself (a host callback), at a tick not before
    /// the last one noted.
    void note(script_line l) { lines_.push_back(std::move(l)); }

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
    struct finger {
        int id;
        bool written;  // false: the on-screen controls hold it
        bool down;  // its press is written and its release not yet
        engine::vec2 last;  // target pixels, as last written
    };
    std::vector<finger> fingers_;
};

}  // namespace app
