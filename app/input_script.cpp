#include "app/input_script.hpp"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input_state.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/virtual_joystick.hpp"

namespace app {

namespace {

// The on-screen buttons, the object names they have in the controls layout, and the key each
// one is worked by in a replay.
struct control {
    const char* name;
    const char* object;
    engine::key key;
};
constexpr control controls[3] = {
    {"jump", "leap", engine::key::space}, {"attack", "attack", engine::key::j}, {"skill", "skill", engine::key::k}};

/// Keys the buttons are bound to: their presses are written as button lines, not key lines.
bool bound_to_button(engine::key k) {
    using engine::key;
    return k == key::space || k == key::w || k == key::up || k == key::j || k == key::k;
}

}  // namespace

std::optional<std::vector<script_line>> parse_script(const std::string& text, std::string& error) {
    std::vector<script_line> out;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    std::uint64_t last_tick = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream words(line);
        std::string tick_text, action;
        words >> tick_text >> action;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        char* end = nullptr;
        const unsigned long long tick = std::strtoull(tick_text.c_str(), &end, 10);
        if (tick_text.empty() || *end != '\0' || tick_text[0] == '-') return fail("the line must start with a tick number");
        if (tick < last_tick) return fail("ticks must not go back in time");
        last_tick = tick;
        script_line l;
        l.tick = tick;
        std::string a, b;
        words >> a >> b;
        if (action == "run") {
            l.what = script_line::kind::run;
            char* vend = nullptr;
            l.value = std::strtof(a.c_str(), &vend);
            if (a.empty() || *vend != '\0' || l.value < -1 || l.value > 1) return fail("run needs a value from -1 to 1");
        } else if (action == "jump" || action == "attack" || action == "skill") {
            l.what = script_line::kind::button;
            l.name = action;
            if (a != "press" && a != "release") return fail(action + " needs press or release");
            l.press = a == "press";
        } else if (action == "key") {
            l.what = script_line::kind::key;
            l.name = a;
            if (engine::key_from_name(a) == engine::key::none) return fail("unknown key '" + a + "'");
            if (b != "press" && b != "release") return fail("key needs press or release");
            l.press = b == "press";
        } else if (action == "back") {
            l.what = script_line::kind::back;
        } else {
            return fail("unknown action '" + action + "' (run, jump, attack, skill, key, back)");
        }
        out.push_back(l);
    }
    return out;
}

std::string format_line(const script_line& l) {
    std::string s = std::to_string(l.tick) + " ";
    switch (l.what) {
        case script_line::kind::run: {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.9g", double(l.value));
            return s + "run " + buf;
        }
        case script_line::kind::button: return s + l.name + (l.press ? " press" : " release");
        case script_line::kind::key: return s + "key " + l.name + (l.press ? " press" : " release");
        case script_line::kind::back: return s + "back";
    }
    return s;
}

void script_player::apply(std::uint64_t tick, engine::input_state& in) {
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
        }
    }
}

script_recorder::~script_recorder() { forget_pad(); }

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
    forget_pad();
    pad_ = pad.self();
    for (const auto& c : controls) {
        auto* o = pad.find_child(c.object);
        auto* b = o ? o->get_component<engine::button>() : nullptr;
        if (!b) continue;
        const std::string name = c.name;
        const auto on = b->on_press.add_listener([this, name] { pending_.emplace_back(name, true); });
        const auto off = b->on_release.add_listener([this, name] { pending_.emplace_back(name, false); });
        listeners_.push_back({b->self(), on, off});
    }
}

void script_recorder::observe(engine::scene& s, const engine::input_state& in) {
    const std::uint64_t tick = s.clock().tick;
    for (std::size_t i = 1; i < engine::key_count; ++i) {
        const auto k = engine::key(i);
        if (bound_to_button(k)) continue;
        if (in.key_down(k)) lines_.push_back({tick, script_line::kind::key, std::string(engine::key_name(k)), true, 0});
        if (in.key_up(k)) lines_.push_back({tick, script_line::kind::key, std::string(engine::key_name(k)), false, 0});
    }
    if (in.back_pressed()) lines_.push_back({tick, script_line::kind::back, {}, false, 0});
    engine::scene_object* pad = s.find("FingerpadControlsCanvas");
    float axis = 0;
    if (pad)
        if (auto* j = pad->get_component_in_children<engine::virtual_joystick>()) axis = j->horizontal();
    if (axis != axis_) {
        lines_.push_back({tick, script_line::kind::run, {}, false, axis});
        axis_ = axis;
    }
    for (auto& [name, press] : pending_) lines_.push_back({tick, script_line::kind::button, name, press, 0});
    pending_.clear();
}

void script_recorder::prepare(engine::scene& s) {
    engine::scene_object* pad = s.find("FingerpadControlsCanvas");
    if (pad && pad_.get() != pad) listen_to(*pad);
}

std::string script_recorder::text() const {
    std::string out = "# chromafall input script: tick action [press|release|value]\n";
    for (const auto& l : lines_) out += format_line(l) + "\n";
    return out;
}

}  // namespace app
