/*
 * Keeps the bindings and the touch layout in memory and stores them as whole numbers in a text
 * file. open starts from the defaults and lets read replace them only when the whole file passes
 * its checks. The binding setters edit the lists, call changed to set dirty_ and raise the
 * revision, then save. A layout change only sets dirty_, so its caller must call save. A file that
 * could not be read or copied sets read_only_, which blocks writing until the next open.
 */
#include "player/control_scheme.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/log.hpp"
#include "engine/store/safe_file.hpp"
#include "engine/store/settings_format.hpp"

namespace game {

namespace fs = std::filesystem;
using engine::key;
using engine::pad_button;

namespace {

// The enum value is the index, so rows follow its order; the asserts catch a missing row, not
// swapped ones.
constexpr std::string_view titles[] = {"RUN LEFT", "RUN RIGHT", "JUMP", "ATTACK", "BLINK", "PAUSE"};
// These ids are part of the file's key names, as in key.run_left.0, so renaming one makes read
// refuse files saved before.
constexpr std::string_view ids[] = {"run_left", "run_right", "jump", "attack", "blink", "pause"};
static_assert(std::size(titles) == action_count && std::size(ids) == action_count);
constexpr std::string_view part_ids[] = {"joystick", "jump", "attack", "blink"};
static_assert(std::size(part_ids) == touch_part_count);

// A file of a few dozen lines; anything longer is damage.
constexpr std::size_t read_limit = 64 * 1024;
// Lists of keys and buttons are written as `key.jump.0`, `key.jump.1`, ...: at most this many.
constexpr int max_bound = 4;

// Code 0 is refused for a key but accepted for a button. read needs these checks before it uses a
// code as an index.
bool valid_key(int v) { return v > 0 && v < int(engine::key_count); }
bool valid_pad(int v) { return v >= 0 && v < int(engine::pad_button_count); }

}  // namespace

std::string_view action_title(action a) { return std::size_t(a) < action_count ? titles[std::size_t(a)] : ""; }
std::string_view action_id(action a) { return std::size_t(a) < action_count ? ids[std::size_t(a)] : ""; }
std::string_view touch_part_id(touch_part p) {
    return std::size_t(p) < touch_part_count ? part_ids[std::size_t(p)] : "";
}

std::string key_label(key k) {
    switch (k) {
        case key::lshift: return "L-SHIFT";
        case key::rshift: return "R-SHIFT";
        case key::lctrl: return "L-CTRL";
        case key::rctrl: return "R-CTRL";
        case key::lalt: return "L-ALT";
        case key::ralt: return "R-ALT";
        case key::backspace: return "BACKSP";
        default: break;
    }
    std::string s(engine::key_name(k));
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string pad_label(pad_button b) {
    switch (b) {
        case pad_button::a: return "A";
        case pad_button::b: return "B";
        case pad_button::x: return "X";
        case pad_button::y: return "Y";
        case pad_button::back: return "BACK";
        case pad_button::start: return "START";
        case pad_button::left_shoulder: return "LB";
        case pad_button::right_shoulder: return "RB";
        case pad_button::dpad_up: return "D-PAD UP";
        case pad_button::dpad_down: return "D-PAD DOWN";
        case pad_button::dpad_left: return "D-PAD LEFT";
        case pad_button::dpad_right: return "D-PAD RIGHT";
        default: return "?";
    }
}

// --- the layout ---

engine::vec2 touch_layout::base_size(touch_part p) {
    switch (p) {
        case touch_part::joystick: return {560, 420};
        case touch_part::jump: return {150, 150};
        case touch_part::attack: return {170, 170};
        default: return {120, 120};
    }
}

touch_layout touch_layout::defaults() {
    touch_layout l;
    // At size 1 the joystick is 560 × 420, so this centre makes it fill the bottom left corner: x
    // 0 to 560, y 0 to 420.
    l[touch_part::joystick] = {{280, 210}, 1, 0.5f};
    // The buttons stand at the right edge, where the thumb rests, jump lowest: on a phone wider
    // than the playfield they sit in the bar beside it, clear of the bottom row of blocks.
    l[touch_part::jump] = {{1200, 110}, 1, 0.6f};
    l[touch_part::attack] = {{1190, 275}, 1, 0.6f};
    l[touch_part::blink] = {{1195, 440}, 1, 0.6f};
    return l;
}

engine::vec2 touch_layout::shown_centre(touch_part p) const {
    const engine::vec2 c = (*this)[p].centre;
    // Only x is mirrored: jump, stored at 1200, is drawn at 80 for a left-handed player. The
    // stored centre stays right-handed, so switching hands changes no stored position.
    return left_handed ? engine::vec2{1280 - c.x, c.y} : c;
}

void touch_layout::move_to(touch_part p, engine::vec2 shown) {
    // The file holds whole units too, so a rounded centre reads back unchanged. Only the centre is
    // kept on the canvas; a part's edges may reach past it.
    const float x = std::clamp(std::round(shown.x), 0.f, 1280.f);
    const float y = std::clamp(std::round(shown.y), 0.f, 720.f);
    (*this)[p].centre = {left_handed ? 1280 - x : x, y};
}

// --- the bindings ---

const std::vector<key>& control_scheme::default_keys(action a) {
    // Built on the first call and kept, so the returned reference stays valid. The first key of a
    // row matters: rebind hands it to an action left empty.
    static const std::array<std::vector<key>, action_count> d{{
        {key::a, key::left},
        {key::d, key::right},
        {key::space, key::w, key::up},
        {key::j},
        {key::k},
        {key::escape},
    }};
    return d[std::size_t(a)];
}

const std::vector<pad_button>& control_scheme::default_pads(action a) {
    static const std::array<std::vector<pad_button>, action_count> d{{
        {pad_button::dpad_left},
        {pad_button::dpad_right},
        {pad_button::a},
        {pad_button::x, pad_button::right_shoulder},
        {pad_button::y, pad_button::left_shoulder},
        {pad_button::start, pad_button::b},
    }};
    return d[std::size_t(a)];
}

void control_scheme::set_defaults() {
    for (std::size_t i = 0; i < action_count; ++i) {
        keys_[i] = default_keys(action(i));
        pads_[i] = default_pads(action(i));
    }
    layout_ = touch_layout::defaults();
}

void control_scheme::changed() {
    dirty_ = true;
    ++revision_;
}

namespace {
// Gives `a` the code alone; another action holding it loses it and, left empty, takes `a`'s
// first old code.
template <class T>
void rebind(std::array<std::vector<T>, action_count>& lists, action a, T code) {
    auto& mine = lists[std::size_t(a)];
    // Binding J to jump, which has space, W and up: attack held only J, so it takes space, and
    // jump ends with J alone. Binding A to jump instead leaves run_left its left arrow, so nothing
    // is handed over.
    const std::vector<T> old = mine;
    for (std::size_t i = 0; i < action_count; ++i) {
        if (i == std::size_t(a)) continue;
        auto& other = lists[i];
        if (std::erase(other, code) && other.empty() && !old.empty()) other.push_back(old.front());
    }
    mine = {code};
}
}  // namespace

void control_scheme::set_key(action a, key k) {
    if (!valid_key(int(k)) || std::size_t(a) >= action_count) return;
    // Already the only key: no write and no new revision. With other keys beside it, the call goes
    // on and drops those.
    if (keys(a) == std::vector<key>{k}) return;
    // Escape is also the menus' back key: it may pause, nothing else.
    if (k == key::escape && a != action::pause) return;
    rebind(keys_, a, k);
    changed();
    save();
}

void control_scheme::set_pad(action a, pad_button b) {
    if (!valid_pad(int(b)) || std::size_t(a) >= action_count) return;
    if (pads(a) == std::vector<pad_button>{b}) return;
    rebind(pads_, a, b);
    changed();
    save();
}

void control_scheme::set_layout(const touch_layout& l) {
    if (l == layout_) return;
    layout_ = l;
    // A size of 2 is kept as 1.6 and an opacity of 0 as 0.15; centres are taken as given.
    for (auto& p : layout_.parts) {
        p.size = std::clamp(p.size, touch_layout::min_size, touch_layout::max_size);
        p.alpha = std::clamp(p.alpha, touch_layout::min_alpha, touch_layout::max_alpha);
    }
    // The revision stays as it is, because the layout is no binding and followers have nothing to
    // bind again.
    dirty_ = true;
}

void control_scheme::reset() {
    set_defaults();
    changed();
    save();
}

bool control_scheme::went_down(action a, const engine::input_state& in) const {
    return std::any_of(keys(a).begin(), keys(a).end(), [&](key k) { return in.key_down(k); }) ||
        std::any_of(pads(a).begin(), pads(a).end(), [&](pad_button b) { return in.pad_down(b); });
}

bool control_scheme::went_up(action a, const engine::input_state& in) const {
    // True as soon as one of them comes up, even while another one bound to the action is still
    // held.
    return std::any_of(keys(a).begin(), keys(a).end(), [&](key k) { return in.key_up(k); }) ||
        std::any_of(pads(a).begin(), pads(a).end(), [&](pad_button b) { return in.pad_up(b); });
}

// --- the file ---

std::string control_scheme::file_path() const { return (fs::path(dir_) / file_name).string(); }

std::string control_scheme::serialize() const {
    engine::settings_format::value_map v;
    for (std::size_t i = 0; i < action_count; ++i) {
        const std::string id(ids[i]);
        // Jump's default keys go out as key.jump.0 to key.jump.2. The values are enum numbers, so
        // reordering the engine's enum would change what saved files mean.
        for (std::size_t n = 0; n < keys_[i].size(); ++n) v["key." + id + "." + std::to_string(n)] = int(keys_[i][n]);
        for (std::size_t n = 0; n < pads_[i].size(); ++n) v["pad." + id + "." + std::to_string(n)] = int(pads_[i][n]);
    }
    for (std::size_t i = 0; i < touch_part_count; ++i) {
        const std::string id = "touch." + std::string(part_ids[i]);
        const touch_place& p = layout_.parts[i];
        v[id + ".x"] = int(std::lround(p.centre.x));
        v[id + ".y"] = int(std::lround(p.centre.y));
        // Stored in hundredths: 0.6 becomes 60. A float product can land just below the whole
        // number, where a plain cast would lose a hundredth.
        v[id + ".size"] = int(std::lround(p.size * 100));
        v[id + ".alpha"] = int(std::lround(p.alpha * 100));
    }
    v["touch.left_handed"] = layout_.left_handed ? 1 : 0;
    return engine::settings_format::serialize(v);
}

// Takes the file's values only if they make a whole, sound scheme.
bool control_scheme::read(const std::string& text, std::string& problem) {
    const auto parsed = engine::settings_format::parse(text);
    // Tested before damage, so that a newer file is not replaced: read_only_ makes open leave it
    // alone and save refuse.
    if (parsed.newer_version) {
        read_only_ = true;
        problem = "written by a newer version of the game";
        return false;
    }
    if (parsed.damaged()) {
        problem = parsed.problems.front();
        return false;
    }
    const auto& v = parsed.values;
    auto get = [&](const std::string& k, int& out) {
        auto it = v.find(k);
        if (it == v.end()) return false;
        out = it->second;
        return true;
    };
    // Everything is gathered in locals and moved to the members only at the end, so a refusal
    // halfway leaves the current bindings and layout whole.
    std::array<std::vector<key>, action_count> keys;
    std::array<std::vector<pad_button>, action_count> pads;
    std::vector<bool> key_used(engine::key_count), pad_used(engine::pad_button_count);
    for (std::size_t i = 0; i < action_count; ++i) {
        const std::string id(ids[i]);
        // Gaps are allowed: key.jump.0 and key.jump.2 alone are both taken and close up to
        // positions 0 and 1. Entries numbered 4 or higher are ignored.
        for (int n = 0; n < max_bound; ++n) {
            int code = 0;
            const std::string key_name = "key." + id + "." + std::to_string(n);
            const std::string pad_name = "pad." + id + "." + std::to_string(n);
            if (get(key_name, code)) {
                if (!valid_key(code))
                    return problem = key_name + " is " + std::to_string(code) + ", no key's code", false;
                if (key_used[std::size_t(code)]) return problem = "a key bound twice", false;
                key_used[std::size_t(code)] = true;
                keys[i].push_back(key(code));
            }
            if (get(pad_name, code)) {
                if (!valid_pad(code))
                    return problem = pad_name + " is " + std::to_string(code) + ", no button's code", false;
                if (pad_used[std::size_t(code)]) return problem = "a button bound twice", false;
                pad_used[std::size_t(code)] = true;
                pads[i].push_back(pad_button(code));
            }
        }
        // An action needs both a key and a button, or one of the two devices could not work it.
        if (keys[i].empty() || pads[i].empty()) return problem = "no binding for " + id, false;
    }
    touch_layout l;
    for (std::size_t i = 0; i < touch_part_count; ++i) {
        const std::string id = "touch." + std::string(part_ids[i]);
        int x = 0, y = 0, size = 0, alpha = 0;
        if (!get(id + ".x", x) || !get(id + ".y", y) || !get(id + ".size", size) || !get(id + ".alpha", alpha))
            return problem = "no place for the " + std::string(part_ids[i]), false;
        // Numbers out of range are pulled in, not refused: size 500 becomes 5 and then 1.6, and x
        // 2000 becomes 1280.
        l.parts[i] = {{float(std::clamp(x, 0, 1280)), float(std::clamp(y, 0, 720))},
                      std::clamp(float(size) / 100, touch_layout::min_size, touch_layout::max_size),
                      std::clamp(float(alpha) / 100, touch_layout::min_alpha, touch_layout::max_alpha)};
    }
    int left = 0;
    get("touch.left_handed", left);
    l.left_handed = left != 0;
    keys_ = std::move(keys);
    pads_ = std::move(pads);
    layout_ = l;
    return true;
}

void control_scheme::open(const std::string& dir, bool read_only) {
    set_defaults();
    dir_ = dir;
    dirty_ = false;
    read_only_ = read_only;
    capturing_ = false;
    // Raised ahead of the early returns, so followers bind again whether the file or the defaults
    // win.
    ++revision_;
    if (dir_.empty()) return;
    const std::string path = file_path();
    bool truncated = false;
    std::string error;
    const auto text = engine::safe_file::read(path, read_limit, truncated, error);
    if (!text) {
        // No text and no error means the file is missing: the defaults stay and nothing is written
        // until something changes.
        if (!error.empty()) {
            engine::log::warn("controls: cannot read ", path, " (", error, "); using the defaults");
            read_only_ = true;  // not ours to overwrite unread
        }
        return;
    }
    std::string problem = truncated ? "too large" : "";
    if (problem.empty() && read(*text, problem)) return;
    set_defaults();
    if (read_only_) {
        engine::log::warn("controls: ", path, " ", problem, "; the defaults are used and it is left as it is");
        return;
    }
    if (auto copy = engine::safe_file::keep_copy(path, error)) {
        engine::log::warn("controls: ", path, " is damaged (", problem, "); the defaults are used, the file kept as ",
                          *copy);
        // save does nothing unless dirty_ is set. Writing comes after the copy, so the damaged
        // text is kept elsewhere before it is replaced.
        dirty_ = true;
        save();
    } else {
        engine::log::warn("controls: ", path, " is damaged (", problem, ") and could not be copied (", error,
                          "); the defaults are used and it is left as it is");
        // Without a copy the damaged file is the only one there is, so later changes stay in
        // memory.
        read_only_ = true;
    }
}

bool control_scheme::save() {
    if (!dirty_) return true;
    if (dir_.empty() || read_only_) return false;
    std::string error;
    if (!engine::safe_file::replace(file_path(), serialize(), error)) {
        engine::log::warn("controls: cannot save ", file_path(), ": ", error);
        return false;
    }
    dirty_ = false;
    return true;
}

control_scheme& controls() {
    static control_scheme scheme;
    return scheme;
}

}  // namespace game
