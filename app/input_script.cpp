/*
 * Turns a text of timed input lines into calls on the input state, and live input back into such
 * text. Pointer places are held in the canvas's reference units and converted to pixels on
 * playing, so a script does not depend on the window's size. The player goes through its lines
 * once, forwards, which is why the parser refuses ticks that go back. The recorder works in two
 * steps each tick: `prepare` looks at new presses before the UI takes them, and `observe` writes
 * the lines afterwards, including the button events its listeners have gathered in between.
 */
#include "app/input_script.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "app/plain_number.hpp"
#include "engine/core/log.hpp"
#include "engine/core/number_text.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/host/host_inbox.hpp"
#include "engine/input/input_state.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/pointer_widget.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/virtual_joystick.hpp"
#include "shell/advert.hpp"

namespace app {

namespace {

// The on-screen buttons, the object names they have in the controls layout, and the key each
// one is worked by in a replay.
struct control {
    const char* name;
    const char* object;
    engine::key key;
};
// The script's word and the object's name differ for jump ("jump" and "leap"). The player matches
// lines by `name`, while the recorder finds buttons by `object` and writes `name`.
constexpr control controls[3] = {
    {"jump", "leap", engine::key::space}, {"attack", "attack", engine::key::j}, {"skill", "skill", engine::key::k}};

/// Keys the buttons are bound to: their presses are written as button lines, not key lines.
bool bound_to_button(engine::key k) {
    using engine::key;
    // w and up belong here though the table lists only space: a button line is replayed with the
    // table's key, whichever key worked the button. A key line besides it would replay the same
    // press twice.
    return k == key::space || k == key::w || k == key::up || k == key::j || k == key::k;
}

// Pointer lines stay within this far of the reference area's corner, either way.
constexpr double coordinate_limit = 10000;

}  // namespace

// Pixel = viewport offset + place × scale. With an offset of 100 and a scale of 2, x = 50 becomes
// 200. The sum is done in double and narrowed once at the end.
engine::vec2 reference_to_pixels(const engine::ui_system& ui, double x, double y) {
    const auto v = engine::canvas_viewport::fit(ui.target_w(), ui.target_h());
    return {float(double(v.x) + x * double(v.scale)), float(double(v.y) + y * double(v.scale))};
}

void pixels_to_reference(const engine::ui_system& ui, engine::vec2 pixel, double& x, double& y) {
    const auto v = engine::canvas_viewport::fit(ui.target_w(), ui.target_h());
    // A scale of 0 would mean dividing by zero below, so every pixel then maps to the corner.
    if (v.scale == 0) {
        x = y = 0;
        return;
    }
    // A pointer dragged far out of a small window would be past what a script may hold.
    x = std::clamp((double(pixel.x) - double(v.x)) / double(v.scale), -coordinate_limit, coordinate_limit);
    y = std::clamp((double(pixel.y) - double(v.y)) / double(v.scale), -coordinate_limit, coordinate_limit);
}

namespace {
// A script's own text in a message: escaped and cut short (a line may be anything, of any length).
std::string q(const std::string& text) { return engine::log::quoted(text); }
}  // namespace

// Gives the lines in the order of the text, or nullopt at the first bad one with its number and
// reason in `error`, which is left alone on success. An empty text gives an empty list, not an
// error.
std::optional<std::vector<script_line>> parse_script(const std::string& text, std::string& error) {
    std::vector<script_line> out;
    out.reserve(std::size_t(std::count(text.begin(), text.end(), '\n')) + 1);  // no growth by doubling
    std::istringstream in(text);
    std::string line;
    int number = 0;
    std::uint64_t last_tick = 0;
    std::vector<int> down;  // pointers pressed and not yet released, to catch a script's slips
    auto is_down = [&](int id) { return std::find(down.begin(), down.end(), id) != down.end(); };
    while (std::getline(in, line)) {
        // Counted before blank lines and remarks are skipped, so the numbers in messages match
        // what an editor shows.
        ++number;
        // Texts with Windows line ends leave a '\r' that would otherwise stick to the last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream split(line);
        std::vector<std::string> words;
        for (std::string w; split >> w;) words.push_back(w);
        // At least two words, so both references below are valid; a lone "12" gets an empty action
        // and is refused as unknown. The list must not be resized after this, because `tick_text`
        // and `action` refer into it.
        words.resize(std::max<std::size_t>(words.size(), 2));
        const std::string& tick_text = words[0];
        const std::string& action = words[1];
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        // A second reading as a decimal only picks the message: a text that is a number but could
        // not be read as a whole tick is reported as too large, anything else as no number at all.
        const auto read_tick = plain_whole(tick_text);
        if (!read_tick && !plain_decimal(tick_text, false, false))
            return fail("the line must start with a tick number");
        if (!read_tick)
            return fail("tick " + q(tick_text) + " is past the last one there is (" +
                        std::to_string(std::numeric_limits<std::uint64_t>::max()) + ")");
        const std::uint64_t tick = *read_tick;
        // Equal ticks are allowed; such lines are played in the order written.
        if (tick < last_tick) return fail("ticks must not go back in time");
        last_tick = tick;
        script_line l;
        l.tick = tick;
        // The words after the action; missing ones read as empty.
        auto arg = [&](std::size_t i) -> const std::string& {
            // Static, so that the reference returned for a missing word outlives the call. In "12
            // key a press" arg(0) is "a" and arg(1) is "press".
            static const std::string none;
            return i + 2 < words.size() ? words[i + 2] : none;
        };
        // Set by each action and checked once at the end against the word count, where tick and
        // action add two. "5 back now" has three words against 0 + 2, so "now" is reported.
        std::size_t takes = 0;  // how many words the action takes
        // A coordinate of the reference area; false (with `why`) for anything else.
        auto coordinate = [&](const std::string& w, const char* axis, double& v, std::string& why) {
            const auto read = plain_decimal(w, true, true, true);
            if (!read) {
                why = std::string(axis) + " must be a number, not " + q(w);
                return false;
            }
            v = *read;
            if (v < -coordinate_limit || v > coordinate_limit) {
                why = std::string(axis) + " " + q(w) + " is outside -10000..10000";
                return false;
            }
            return true;
        };
        std::string why;
        if (action == "run") {
            takes = 1;
            l.what = script_line::kind::run;
            const auto read = plain_decimal(arg(0), true, true, true);
            // Written as "not inside the range" rather than "outside it", because NaN fails every
            // comparison and is refused this way too.
            if (!read || !(*read >= -1 && *read <= 1)) return fail("run needs a value from -1 to 1");
            l.value = std::strtof(arg(0).c_str(), nullptr);  // as a float reads it, to the last bit
        } else if (action == "jump" || action == "attack" || action == "skill") {
            takes = 1;
            l.what = script_line::kind::button;
            l.name = action;
            if (arg(0) != "press" && arg(0) != "release") return fail(action + " needs press or release");
            l.press = arg(0) == "press";
        } else if (action == "key") {
            takes = 2;
            l.what = script_line::kind::key;
            l.name = arg(0);
            // The name is looked up only to refuse unknown ones. The line keeps the text, and the
            // player looks it up again.
            if (engine::key_from_name(arg(0)) == engine::key::none) return fail("unknown key " + q(arg(0)));
            if (arg(1) != "press" && arg(1) != "release") return fail("key needs press or release");
            l.press = arg(1) == "press";
        } else if (action == "back") {
            l.what = script_line::kind::back;
        } else if (action == "pointer") {
            takes = 4;
            l.what = script_line::kind::pointer;
            const std::string& id = arg(0);
            const auto v = plain_decimal(id, true, false);
            // The range is tested before the cast below, since converting a double that does not
            // fit an int is undefined.
            if (!v || *v < -1 || *v > std::numeric_limits<int>::max())
                return fail("pointer needs an id: -1 for the mouse, 0 and up for fingers, not " + q(id));
            l.pointer_id = int(*v);
            const std::string& step = arg(1);
            if (step == "press") l.pointer_step = script_line::step::press;
            else if (step == "move") l.pointer_step = script_line::step::move;
            else if (step == "release") l.pointer_step = script_line::step::release;
            else return fail("pointer needs press, move or release, not " + q(step));
            // The second coordinate is read only if the first was good, so `why` describes the
            // first bad one.
            if (!coordinate(arg(2), "x", l.x, why) || !coordinate(arg(3), "y", l.y, why)) return fail(why);
            // Press needs the pointer up, move and release need it down; the list is updated only
            // after both checks. A pointer still down at the end of the text is accepted.
            const bool held = is_down(l.pointer_id);
            if (l.pointer_step == script_line::step::press && held) return fail("pointer " + id + " is already down");
            if (l.pointer_step != script_line::step::press && !held) return fail("pointer " + id + " is not down");
            if (l.pointer_step == script_line::step::press) down.push_back(l.pointer_id);
            if (l.pointer_step == script_line::step::release) std::erase(down, l.pointer_id);
        } else if (action == "tap") {
            takes = 2;
            l.what = script_line::kind::tap;
            if (!coordinate(arg(0), "x", l.x, why) || !coordinate(arg(1), "y", l.y, why)) return fail(why);
            // A tap presses and releases pointer 0 within its own line, so it is never entered in
            // `down`, but it would cut short a press already under way.
            if (is_down(0)) return fail("a tap is pointer 0, which is down");
        } else if (action == "host") {
            l.what = script_line::kind::host;
            l.name = arg(0);
            if (l.name.empty()) return fail("host needs a method name");
            takes = 1;
            // More than three words means an argument after the method's name. Without one
            // `host_arg` stays unset, which is kept apart from an empty text and lets the line be
            // written back as it came.
            if (words.size() > 3) {
                l.host_arg = arg(1);
                takes = 2;
            }
        } else {
            return fail("unknown action " + q(action) + " (run, jump, attack, skill, key, back, pointer, tap, host)");
        }
        if (words.size() > takes + 2) return fail("unexpected " + q(words[takes + 2]) + " after " + action);
        out.push_back(l);
    }
    return out;
}

// Writes one line in the form the parser reads, without a line end. The tick is a parameter and
// not taken from `l`, so a line can be written for another tick without being changed.
void append_line(std::string& out, const script_line& l, std::uint64_t tick) {
    // Room for any 64-bit tick, 20 digits at most. `to_chars` writes no terminator, so the text is
    // appended up to the end pointer it returns.
    char number[24];
    auto put = [&](auto v) { out.append(number, std::to_chars(number, number + sizeof number, v).ptr); };
    auto put_at = [&] {
        engine::append_shortest_text(out, l.x);
        out += ' ';
        engine::append_shortest_text(out, l.y);
    };
    put(tick);
    out += ' ';
    switch (l.what) {
        case script_line::kind::run: {
            char buf[32];
            // Nine significant digits are enough for any float to be read back as exactly the same
            // value.
            std::snprintf(buf, sizeof buf, "%.9g", double(l.value));
            out += "run ";
            out += buf;
            return;
        }
        case script_line::kind::button:
            out += l.name;
            out += l.press ? " press" : " release";
            return;
        case script_line::kind::key:
            out += "key ";
            out += l.name;
            out += l.press ? " press" : " release";
            return;
        case script_line::kind::back: out += "back"; return;
        case script_line::kind::pointer: {
            const char* step = l.pointer_step == script_line::step::press ? "press"
                : l.pointer_step == script_line::step::move               ? "move"
                                                                          : "release";
            out += "pointer ";
            put(l.pointer_id);
            out += ' ';
            out += step;
            out += ' ';
            put_at();
            return;
        }
        case script_line::kind::tap:
            out += "tap ";
            put_at();
            return;
        case script_line::kind::host:
            out += "host ";
            out += l.name;
            if (l.host_arg) {
                out += ' ';
                out += *l.host_arg;
            }
            return;
    }
}

std::string format_line(const script_line& l) {
    std::string s;
    append_line(s, l, l.tick);
    return s;
}

// Plays the lines due at `tick` and leaves the cursor on the first later one. With lines at 5, 5
// and 9, a call for 5 plays two and stops. If the first call is for 7, both are passed over and 9
// still waits. Ticks must not go down between calls, as the cursor never returns.
void script_player::apply(std::uint64_t tick, engine::input_state& in, const engine::ui_system& ui) {
    while (next_ < lines_.size() && lines_[next_].tick <= tick) {
        const script_line& l = lines_[next_++];
        if (l.tick < tick) continue;  // a line for a tick already gone (the script started late)
        switch (l.what) {
            case script_line::kind::run: in.set_script_axis(l.value); break;
            case script_line::kind::button:
                for (const auto& c : controls)
                    if (l.name == c.name) l.press ? in.press(c.key) : in.release(c.key);
                break;
            case script_line::kind::key: {
                const engine::key k = engine::key_from_name(l.name);
                l.press ? in.press(k) : in.release(k);
                break;
            }
            case script_line::kind::back: in.press_back(); break;
            case script_line::kind::pointer: {
                // Converted when played, against the target's size at that moment, so lines follow
                // a window resized during the replay.
                const engine::vec2 at = reference_to_pixels(ui, l.x, l.y);
                switch (l.pointer_step) {
                    case script_line::step::press: in.pointer_down(l.pointer_id, at); break;
                    case script_line::step::move: in.pointer_move(l.pointer_id, at); break;
                    case script_line::step::release: in.pointer_up(l.pointer_id, at); break;
                }
                break;
            }
            case script_line::kind::tap: {
                const engine::vec2 at = reference_to_pixels(ui, l.x, l.y);
                // Down and up go in within the same tick; the recorder writes that pattern for
                // pointer 0 as a tap again.
                in.pointer_down(0, at);
                in.pointer_up(0, at);
                break;
            }
            case script_line::kind::host:
                // An undelivered call is only logged; the lines after it are still played.
                if (!engine::post_to_host_inbox({game::host_callback_object, l.name, l.host_arg}))
                    engine::log::warning("script: no host inbox for " + l.name);
                break;
        }
    }
}

script_recorder::script_recorder() {
    // These only save early allocations; the lists may grow beyond them.
    lines_.reserve(64);
    pending_.reserve(16);
    listeners_.reserve(8);
    fingers_.reserve(16);
}

// The listeners on the buttons hold this recorder's address, so they must be taken off before it
// goes.
script_recorder::~script_recorder() { forget_pad(); }

// Forgetting the pad makes the next `prepare` attach the listeners afresh. With `axis_` back at 0,
// a stick still held over gives a run line at the next `observe`, so the new recording starts with
// its true value.
void script_recorder::restart() {
    forget_pad();
    lines_.clear();
    pending_.clear();
    axis_ = 0;
    fingers_.clear();
}

void script_recorder::forget_pad() {
    for (auto& l : listeners_)
        if (auto* b = static_cast<engine::button*>(l.button.get())) {
            b->on_press.remove_listener(l.press_id);
            b->on_release.remove_listener(l.release_id);
        }
    listeners_.clear();
    pad_.reset();
}

void script_recorder::listen_to(engine::scene_object& pad) {
    // Drops the old pad's listeners first, so that no press is noted twice. `pad_` is set even
    // when some buttons are missing, and those are passed over.
    forget_pad();
    pad_ = pad.self();
    for (const auto& c : controls) {
        auto* o = pad.find_child(c.object);
        auto* b = o ? o->get_component<engine::button>() : nullptr;
        if (!b) continue;
        const std::string name = c.name;
        // Presses and releases are queued in the order they happen, without a tick; `observe`
        // stamps them. The ids returned are kept so that `forget_pad` can remove exactly these two
        // listeners.
        const auto on = b->on_press.add_listener([this, name] { pending_.emplace_back(name, true); });
        const auto off = b->on_release.add_listener([this, name] { pending_.emplace_back(name, false); });
        listeners_.push_back({b->self(), on, off});
    }
}

// Call once a tick after the UI has handled the input: button events must already be queued, and
// `prepare` must have settled which pointers are written. Within a tick the lines come as keys,
// back, stick, buttons, then pointers.
void script_recorder::observe(engine::scene& s, const engine::ui_system& ui, const engine::input_state& in) {
    const std::uint64_t tick = s.clock().tick;
    for (std::size_t i = 1; i < engine::key_count; ++i) {
        const auto k = engine::key(i);
        if (bound_to_button(k)) continue;
        // Both tests are made on their own, so a key that went down and up within the tick gives
        // both lines, press first.
        if (in.key_down(k)) lines_.push_back({tick, script_line::kind::key, std::string(engine::key_name(k)), true, 0});
        if (in.key_up(k)) lines_.push_back({tick, script_line::kind::key, std::string(engine::key_name(k)), false, 0});
    }
    // Escape's line is the back key already; any other back press (a phone's, a controller's)
    // is written as the back key alone.
    if (in.back_pressed() && !in.key_down(engine::key::escape))
        lines_.push_back({tick, script_line::kind::back, {}, false, 0});
    engine::scene_object* pad = s.find("FingerpadControlsCanvas");
    // Stays 0 without a pad or joystick, so a pad that vanishes while the stick is pushed ends the
    // run with "run 0".
    float axis = 0;
    if (pad)
        if (auto* j = pad->get_component_in_children<engine::virtual_joystick>()) axis = j->horizontal();
    // Only changes are written: values of 0, 1, 1, 0 over four ticks give two lines, "run 1" and
    // "run 0".
    if (axis != axis_) {
        lines_.push_back({tick, script_line::kind::run, {}, false, axis});
        axis_ = axis;
    }
    // Everything queued since the last call gets the current tick; the queue is then emptied so
    // that nothing is written again.
    for (auto& [name, press] : pending_) lines_.push_back({tick, script_line::kind::button, name, press, 0});
    pending_.clear();

    // Pointers in the input's order, which is the order the UI routes them in.
    auto write = [&](script_line::kind what, script_line::step step, int id, engine::vec2 at) {
        script_line l;
        l.tick = tick;
        l.what = what;
        l.pointer_step = step;
        l.pointer_id = id;
        pixels_to_reference(ui, at, l.x, l.y);
        lines_.push_back(l);
    };
    using step = script_line::step;
    const auto pointer = script_line::kind::pointer;
    for (const engine::pointer& p : in.pointers()) {
        auto f = std::find_if(fingers_.begin(), fingers_.end(), [&](const finger& g) { return g.id == p.id; });
        if (f == fingers_.end()) {
            if (!p.pressed) continue;  // held from before the recording: its press is not there
            f = fingers_.insert(fingers_.end(), finger{p.id, true, false, p.position});
        }
        // Up and down again within one tick shows as a press alone: the written press needs its
        // release first, wherever the new one goes.
        if (p.pressed && f->down) {
            // Uses the new press's position because the place of the unseen release is not known
            // here. Without this line the parser would refuse the following press as already down.
            write(pointer, step::release, p.id, p.position);
            f->down = false;
        }
        // Touches on the on-screen controls end here: the button and run lines already carry their
        // effect. The entry goes at the release, so the pointer's next press is judged afresh.
        if (!f->written) {
            if (p.released) fingers_.erase(f);
            continue;
        }
        if (p.pressed) {
            // Only pointer 0 can be written as a tap, since a tap line has no id; other pointers
            // get a press and a release on the same tick.
            if (p.released && p.id == 0) {
                write(script_line::kind::tap, {}, 0, p.position);
            } else {
                write(pointer, step::press, p.id, p.position);
                if (p.released) write(pointer, step::release, p.id, p.position);
            }
        } else if (f->down) {
            // The release carries its own position, so no move is needed before it. A pointer held
            // still writes nothing.
            if (p.released) write(pointer, step::release, p.id, p.position);
            else if (p.position.x != f->last.x || p.position.y != f->last.y)
                write(pointer, step::move, p.id, p.position);
        }
        f->down = p.held;
        f->last = p.position;
        // Erased last, as `f` is no longer valid afterwards.
        if (p.released) fingers_.erase(f);
    }
}

void script_recorder::prepare(engine::scene& s, engine::ui_system& ui, const engine::input_state& in) {
    engine::scene_object* pad = s.find("FingerpadControlsCanvas");
    // Compares the object itself and not its name, so a pad rebuilt under the same name gets
    // listeners on its new buttons.
    if (pad && pad_.get() != pad) listen_to(*pad);
    // Each new press: written down unless it reaches a widget of the on-screen controls. The UI
    // has not taken it yet, so the widget found now is the one the press will go to.
    for (const engine::pointer& p : in.pointers()) {
        if (!p.pressed) continue;
        bool controls_hold = false;
        // Walks up from the widget hit to see whether the pad is among its parents, so any widget
        // at any depth of the controls counts. With no pad, or no widget at that place, the press
        // is written.
        if (pad)
            if (engine::pointer_widget* w = ui.widget_at(s, p.position))
                for (const engine::scene_object* o = &w->object(); o && !controls_hold; o = o->parent())
                    controls_hold = o == pad;
        // An entry left from an earlier press keeps its `down` flag; `observe` needs it to write
        // the release that was not seen.
        auto f = std::find_if(fingers_.begin(), fingers_.end(), [&](const finger& g) { return g.id == p.id; });
        if (f == fingers_.end()) f = fingers_.insert(fingers_.end(), finger{p.id, true, false, p.position});
        f->written = !controls_hold;
    }
}

// The first line starts with '#', so the parser skips it and the result can be given to
// `parse_script` as it stands. Every line, the last included, ends in a line break.
std::string script_recorder::text() const {
    std::string out = "# chromafall input script: tick action [press|release|value]\n";
    for (const auto& l : lines_) out += format_line(l) + "\n";
    return out;
}

}  // namespace app
