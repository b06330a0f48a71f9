/*
 * Keeps two kinds of state: held flags and axes that last across ticks, and went-down or came-up
 * flags that last until begin_tick. Feeding calls compare with the held flag first, so a repeated
 * press or a stray release changes nothing. A key pressed and released between two clears has both
 * flags set, so a quick tap is still seen.
 */
#include "engine/input/input_state.hpp"

#include <algorithm>

namespace engine {

namespace {
// Indexed by key value, so the order must match the enum; the assertion below checks only the
// number of names.
constexpr std::string_view names[] = {
    "none",      "a",   "b",      "c",      "d",     "e",     "f",    "g",    "h",     "i",     "j",
    "k",         "l",   "m",      "n",      "o",     "p",     "q",    "r",    "s",     "t",     "u",
    "v",         "w",   "x",      "y",      "z",     "0",     "1",    "2",    "3",     "4",     "5",
    "6",         "7",   "8",      "9",      "left",  "right", "up",   "down", "space", "enter", "escape",
    "backspace", "tab", "lshift", "rshift", "lctrl", "rctrl", "lalt", "ralt", "f1",    "f2",    "f3",
    "f4",        "f5",  "f6",     "f7",     "f8",    "f9",    "f10",  "f11",  "f12"};
static_assert(std::size(names) == key_count);
}  // namespace

key key_from_name(std::string_view name) {
    // Starts after "none", which therefore gives key::none by the same path as an unknown name.
    for (std::size_t i = 1; i < key_count; ++i)
        if (names[i] == name) return key(i);
    return key::none;
}

std::string_view key_name(key k) { return std::size_t(k) < key_count ? names[std::size_t(k)] : "none"; }

bool input_state::anything_went_down() const {
    auto any = [](const auto& flags) {
        for (bool f : flags)
            if (f) return true;
        return false;
    };
    // Only fresh presses count: something held since an earlier tick does not.
    if (back_ || any(down_) || any(pad_down_)) return true;
    for (const pointer& p : pointers_)
        if (p.pressed) return true;
    return false;
}

void input_state::begin_tick() {
    down_.fill(false);
    up_.fill(false);
    pad_down_.fill(false);
    pad_up_.fill(false);
    back_ = false;
    back_taken_ = false;
    wheel_ = 0;
    forced_ = false;
    // Released pointers stay listed until here so that one tick can see where they came up.
    std::erase_if(pointers_, [](const pointer& p) { return p.released; });
    for (auto& p : pointers_) p.pressed = false;
}

void input_state::press(key k) {
    const auto i = std::size_t(k);
    // Index 0 is key::none, which can never be held.
    if (i == 0 || i >= key_count || held_[i]) return;
    down_[i] = held_[i] = true;
    if (k == key::escape) back_ = true;  // Escape is the back key, whoever presses it
}

void input_state::release(key k) {
    const auto i = std::size_t(k);
    if (i == 0 || i >= key_count || !held_[i]) return;
    held_[i] = false;
    up_[i] = true;
}

void input_state::pad_press(pad_button b) {
    const auto i = std::size_t(b);
    if (i >= pad_button_count || pad_held_[i]) return;
    pad_down_[i] = pad_held_[i] = true;
    if (b == pad_button::back || b == pad_button::b) back_ = true;  // a controller's back keys
}

void input_state::pad_release(pad_button b) {
    const auto i = std::size_t(b);
    if (i >= pad_button_count || !pad_held_[i]) return;
    pad_held_[i] = false;
    pad_up_[i] = true;
}

void input_state::pointer_down(int id, vec2 pos) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](auto& p) { return p.id == id; });
    // A second down for a pointer already held is ignored, its position included.
    if (it != pointers_.end() && it->held) return;
    if (it == pointers_.end()) it = pointers_.insert(pointers_.end(), pointer{id, pos});
    it->position = pos;
    it->pressed = it->held = true;
    if (id >= 0) touch_seen_ = true;
    it->released = false;
}

void input_state::pointer_move(int id, vec2 pos) {
    // The mouse has an entry only from a button press until its release is cleared, so motion at
    // other times changes nothing here.
    for (auto& p : pointers_)
        if (p.id == id) p.position = pos;
}

void input_state::pointer_up(int id, vec2 pos) {
    for (auto& p : pointers_)
        if (p.id == id && p.held) {
            p.position = pos;
            p.held = false;
            p.released = true;
        }
}

void input_state::release_all() {
    // Going through release marks only keys that were really held as having come up.
    for (std::size_t i = 1; i < key_count; ++i) release(key(i));
    for (std::size_t i = 0; i < pad_button_count; ++i) pad_release(pad_button(i));
    pad_axis_x_ = 0;
    script_axis_ = 0;
    for (auto& p : pointers_)
        if (p.held) {
            p.held = false;
            p.released = true;
            // Marks the release as forced for whoever reads this pointer; forced_ below says the
            // same for keys and buttons.
            p.cancelled = true;
        }
    forced_ = true;
}

input_state& input() {
    // Made on the first call, so other static objects can use it whatever their order of
    // construction.
    static input_state s;
    return s;
}

}  // namespace engine
