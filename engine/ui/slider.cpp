/*
 * Both widgets turn a pointer's place in their own rect into a value, and every change goes
 * through a private set() that clamps, stores, moves the visuals and then notifies. One pointer at
 * a time owns a drag, from pointer_down until it comes up or the widget is disabled. The visuals
 * are moved only through their anchors, so they follow when the widget's rect is resized.
 */
#include "engine/ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_rect.hpp"

namespace engine {

namespace {
// Where a pointer lies along the object's own rect, 0..1 on each axis (unclamped).
vec2 fraction_in(const scene_object& obj, vec2 canvas_point) {
    const ui_frame f = ui_frame_of(obj);
    const vec2 l = f.to_local(canvas_point);
    // A rect with no extent gives 0 instead of dividing by zero.
    auto frac = [](float v, float lo, float span) { return span != 0 ? (v - lo) / span : 0.f; };
    return {frac(l.x, f.local.min.x, f.local.width()), frac(l.y, f.local.min.y, f.local.height())};
}
}  // namespace

// ---- slider ----

void slider::set_range(float min, float max) {
    min_ = min;
    // A max below min collapses the range to min, which keeps the bounds in order for std::clamp
    // in set().
    max_ = std::max(min, max);
    set(value_, true);
}

void slider::set_whole_numbers(bool on) {
    whole_ = on;
    set(value_, true);
}

float slider::normalized_value() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.f; }

void slider::set_normalized_value(float t) { set(lerp(min_, max_, clamp01(t)), true); }

void slider::set(float v, bool notify) {
    v = std::clamp(v, min_, max_);
    if (whole_) {
        v = std::round(v);
        // Rounding can leave the range: in 0..2.5, 2.5 rounds to 3 and is brought back to 2. The
        // test skips ranges such as 0.2..0.4 that hold no whole number, where the bounds would
        // cross.
        if (std::ceil(min_) <= std::floor(max_)) v = std::clamp(v, std::ceil(min_), std::floor(max_));
    }
    const bool changed = v != value_;
    value_ = v;
    place_visuals();
    // Runs last, so listeners see the new value and visuals. A listener that sets the same value
    // again causes no further event.
    if (changed && notify) on_value_changed.invoke_guarded(*this, "slider value", value_);
}

void slider::set_fill(ui_rect& r) {
    fill_ = r.self_as<ui_rect>();
    place_visuals();
}

void slider::set_handle(ui_rect& r) {
    handle_ = r.self_as<ui_rect>();
    place_visuals();
}

void slider::place_visuals() {
    const float t = normalized_value();
    if (auto* f = fill_.get()) {
        f->anchor_min.x = 0;
        f->anchor_max.x = t;
    }
    if (auto* h = handle_.get()) h->anchor_min.x = h->anchor_max.x = t;
}

bool slider::pointer_down(const ui_pointer& p) {
    if (!interactable || dragging_ != -2) return false;
    dragging_ = p.id;
    follow(p);
    return true;
}

void slider::pointer_drag(const ui_pointer& p) {
    if (p.id == dragging_ && interactable) follow(p);
}

void slider::pointer_up(const ui_pointer& p, bool /*over_self*/) {
    if (p.id == dragging_) dragging_ = -2;
}

void slider::follow(const ui_pointer& p) { set_normalized_value(fraction_in(object(), p.position).x); }

// ---- scrollbar ----

void scrollbar::set(float v, bool notify) {
    v = clamp01(v);
    const bool changed = v != value_;
    value_ = v;
    place_visuals();
    if (changed && notify) on_value_changed.invoke_guarded(*this, "scrollbar value", value_);
}

void scrollbar::set_size(float s) {
    size_ = clamp01(s);
    place_visuals();
}

void scrollbar::set_handle(ui_rect& r) {
    handle_ = r.self_as<ui_rect>();
    place_visuals();
}

void scrollbar::place_visuals() {
    auto* h = handle_.get();
    if (!h) return;
    // The handle's bottom edge moves over the part of the track it doesn't cover: size 0.2 at
    // value 1 spans 0.8 to 1.
    h->anchor_min = {0, value_ * (1 - size_)};
    h->anchor_max = {1, h->anchor_min.y + size_};
}

bool scrollbar::pointer_down(const ui_pointer& p) {
    if (!interactable || dragging_ != -2) return false;
    dragging_ = p.id;
    const float y = fraction_in(object(), p.position).y;
    const float bottom = value_ * (1 - size_);
    // Keeps the grabbed point under the pointer. For a press off the handle, half the size is
    // used, so a press at 0.75 with size 0.2 puts the bottom edge at 0.65.
    grab_ = (y >= bottom && y <= bottom + size_) ? y - bottom : size_ * 0.5f;
    follow(p);
    return true;
}

void scrollbar::pointer_drag(const ui_pointer& p) {
    if (p.id == dragging_ && interactable) follow(p);
}

void scrollbar::pointer_up(const ui_pointer& p, bool /*over_self*/) {
    if (p.id == dragging_) dragging_ = -2;
}

void scrollbar::follow(const ui_pointer& p) {
    // A full handle has nowhere to go, and the division below would be by zero.
    if (size_ >= 1) return;
    // The reverse of place_visuals: with size 0.2, a bottom edge at 0.4 gives value 0.5. Pulling
    // past either end is clamped in set().
    const float bottom = fraction_in(object(), p.position).y - grab_;
    set(bottom / (1 - size_), true);
}

}  // namespace engine
