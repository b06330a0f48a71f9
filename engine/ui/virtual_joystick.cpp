/*
 * Turns one finger's offset from the base, together with keys, controller and script input, into a
 * single horizontal axis. Pointer callbacks store the finger's share in touch_axis_ and
 * knob_offset_; refresh then merges it with the other sources into axis_ and places the knob.
 * let_go is the shared way back to rest for a release, hiding and disabling.
 */
#include "engine/ui/virtual_joystick.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"

namespace engine {

void virtual_joystick::set_knob(ui_rect& r) { knob_ = r.self_as<ui_rect>(); }
void virtual_joystick::set_zone(ui_rect& r) { zone_ = r.self_as<ui_rect>(); }

ui_rect* virtual_joystick::knob() const {
    // An assigned knob wins; without one, or once it is destroyed, the first direct child with a
    // ui_rect serves.
    if (auto* k = knob_.get()) return k;
    for (std::size_t i = 0; i < object().child_count(); ++i)
        if (auto* r = object().child(i).get_component<ui_rect>()) return r;
    return nullptr;
}

float virtual_joystick::travel(const ui_frame& own) const {
    const float r = radius > 0 ? radius : own.local.width() * 0.5f;
    // The result is above zero even for a base without width, because follow divides by it.
    return r > 0 ? r : 1;
}

void virtual_joystick::set_visible(bool on) {
    visible_ = on;
    if (auto* img = object().get_component<ui_image>()) img->set_enabled(on);
    if (auto* k = knob())
        if (auto* img = k->object().get_component<ui_image>()) img->set_enabled(on);
    if (!on) let_go();
}

bool virtual_joystick::image_shown() const {
    auto* img = object().get_component<ui_image>();
    return img ? img->enabled() : visible_;
}

bool virtual_joystick::hit_area(const ui_frame& own, canvas_rect& out) const {
    if (!visible_) return false;
    if (mode == placement::fixed) {
        out = own.world();
    } else if (auto* z = zone_.get()) {
        out = z->rect();
    } else {
        const scene_object* parent = object().parent();
        out = parent ? ui_frame_of(*parent).world() : canvas::area();
    }
    return true;
}

bool virtual_joystick::pointer_down(const ui_pointer& p) {
    // One finger at a time: a second press is refused and so not captured.
    if (!visible_ || touched()) return false;
    finger_ = p.id;
    if (mode == placement::dynamic)
        if (auto* base = object().get_component<ui_rect>()) {
            const ui_frame own = ui_frame_of(object());
            const scene_object* parent = object().parent();
            const ui_frame outer = parent ? ui_frame_of(*parent) : ui_frame{};
            const vec2 delta = p.position - own.to_canvas(own.local.centre());
            home_ = base->anchored_position;
            moved_home_ = true;
            auto per = [](float d, float s) { return s != 0 ? d / s : 0.f; };
            // Moves the base so that its centre lies under the finger. The delta is in canvas
            // units but anchored_position is in parent units: 60 canvas units under a parent scale
            // of 2 become 30. On an axis with scale 0 the base stays put.
            base->anchored_position += {per(delta.x, outer.scale.x), per(delta.y, outer.scale.y)};
        }
    // Works out the frame afresh, so after a dynamic move the finger starts at about zero offset.
    follow(p.position);
    return true;
}

void virtual_joystick::pointer_drag(const ui_pointer& p) {
    if (p.id == finger_) follow(p.position);
}

void virtual_joystick::pointer_up(const ui_pointer& p, bool /*over_self*/) {
    if (p.id == finger_) let_go();
}

void virtual_joystick::follow(vec2 canvas_point) {
    const ui_frame own = ui_frame_of(object());
    const float r = travel(own);
    vec2 off = own.to_local(canvas_point) - own.local.centre();
    // The axis takes the horizontal offset alone: a finger drifting up keeps full speed.
    touch_axis_ = std::clamp(off.x / r, -1.f, 1.f);
    const float len = off.length();
    // Limits the knob to a circle after the axis was taken. With r = 40 and an offset of (40, 30)
    // the length is 50, so the knob goes to (32, 24) while the axis stays 1.
    if (len > r) off = off * (r / len);
    knob_offset_ = off;
    // Only the axis is zeroed; the knob still follows the finger inside the dead zone.
    if (std::abs(touch_axis_) < dead_zone) touch_axis_ = 0;
}

void virtual_joystick::let_go() {
    finger_ = no_finger;
    touch_axis_ = 0;
    knob_offset_ = {};
    // The base returns only if a press moved it, so repeated calls do not overwrite a position set
    // elsewhere.
    if (moved_home_)
        if (auto* base = object().get_component<ui_rect>()) base->anchored_position = home_;
    moved_home_ = false;
}

void virtual_joystick::refresh(const input_state& in) {
    auto any_held = [&](const std::vector<key>& keys) {
        return std::any_of(keys.begin(), keys.end(), [&](key k) { return in.key_held(k); });
    };
    // Holding both directions cancels out to 0.
    const float keys = float(any_held(right_keys)) - float(any_held(left_keys));
    float stick = 0, dpad = 0;
    if (read_controller) {
        stick = std::clamp(in.pad_axis_x(), -1.f, 1.f);
        if (std::abs(stick) < stick_dead_zone) stick = 0;
        auto any_pad = [&](const std::vector<pad_button>& pads) {
            return std::any_of(pads.begin(), pads.end(), [&](pad_button b) { return in.pad_held(b); });
        };
        dpad = float(any_pad(right_pads)) - float(any_pad(left_pads));
    }
    axis_ = touch_axis_;
    const float script = std::clamp(in.script_axis(), -1.f, 1.f);
    // The strongest source wins and a tie keeps the earlier one, touch first: touch 0.4 with a
    // left key gives -1, but touch 1 with a left key stays 1.
    for (float v : {keys, stick, dpad, script})
        if (std::abs(v) > std::abs(axis_)) axis_ = v;

    if (auto* k = knob()) {
        const ui_frame own = ui_frame_of(object());
        k->anchored_position = touched() ? knob_offset_ : vec2{axis_ * travel(own), 0};
    }
}

void virtual_joystick::on_disable() {
    let_go();
    // ui_system does not refresh a disabled joystick, so without this the last axis value would
    // remain.
    axis_ = 0;
    if (auto* k = knob()) k->anchored_position = {};
}

}  // namespace engine
