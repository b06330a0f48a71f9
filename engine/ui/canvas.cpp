/*
 * Maps canvas units to target pixels and back, and keeps the list of canvases that drawing order
 * is taken from. A canvas enters the shared registry in awake and leaves it in its destructor;
 * collect filters that list by scene and sorts it. set_target_size refits the viewport, which
 * layout_area then uses to turn the shared safe insets into canvas units.
 */
#include "engine/ui/canvas.hpp"

#include <algorithm>

#include "engine/core/scene.hpp"

namespace engine {

namespace {
std::vector<canvas*>& registry() {
    static std::vector<canvas*> all;
    return all;
}
std::uint64_t next_serial = 0;
}  // namespace

canvas_rect canvas_rect::intersect(const canvas_rect& o) const {
    return {{std::max(min.x, o.min.x), std::max(min.y, o.min.y)}, {std::min(max.x, o.max.x), std::min(max.y, o.max.y)}};
}

canvas_viewport canvas_viewport::fit(int target_w, int target_h) {
    if (target_w <= 0 || target_h <= 0) return {0, 0, 0};
    const float tw = float(target_w), th = float(target_h);
    // The tighter axis sets the scale: 1920 by 1200 gives min(1.5, 1.67) = 1.5, so x is 0 and y is
    // (1200 - 1080) / 2 = 60.
    const float s = std::min(tw / canvas::reference_w, th / canvas::reference_h);
    return {(tw - canvas::reference_w * s) * 0.5f, (th - canvas::reference_h * s) * 0.5f, s};
}

vec2 canvas_viewport::to_pixels(vec2 c) const { return {x + c.x * scale, y + (canvas::reference_h - c.y) * scale}; }

vec2 canvas_viewport::to_canvas(vec2 p) const {
    if (scale == 0) return {};
    return {(p.x - x) / scale, canvas::reference_h - (p.y - y) / scale};
}

canvas::canvas() : viewport_(canvas_viewport::fit(1280, 720)), serial_(next_serial++) {}

canvas::~canvas() {
    if (registered_) std::erase(registry(), this);
}

void canvas::awake() {
    if (registered_) return;
    registry().push_back(this);
    registered_ = true;
}

void canvas::set_target_size(int w, int h) {
    target_w_ = w;
    target_h_ = h;
    viewport_ = canvas_viewport::fit(w, h);
}

namespace {
canvas::insets safe_pixels;
}

void canvas::set_safe_insets(insets pixels) { safe_pixels = pixels; }
canvas::insets canvas::safe_insets() { return safe_pixels; }

canvas_rect canvas::layout_area() const {
    if (!fill_screen || viewport_.scale <= 0) return area();
    const vec2 top_left = to_canvas({safe_pixels.left, safe_pixels.top});
    const vec2 bottom_right = to_canvas({float(target_w_) - safe_pixels.right, float(target_h_) - safe_pixels.bottom});
    // Pixel y runs down, so the bottom edge supplies min.y. A 1600 by 720 target without insets
    // gives x from -160 to 1440.
    canvas_rect r{{top_left.x, bottom_right.y}, {bottom_right.x, top_left.y}};
    // Insets that leave no room fall back to the reference area.
    if (r.empty()) return area();
    return r;
}

void canvas::collect(const scene& s, std::vector<canvas*>& out) {
    out.clear();
    for (canvas* c : registry())
        if (&c->owner_scene() == &s && c->is_active_and_enabled()) out.push_back(c);
    std::sort(out.begin(), out.end(), [](const canvas* a, const canvas* b) {
        // Serials are unique, so equal sort orders still get a fixed order although std::sort is
        // not stable.
        return a->sort_order != b->sort_order ? a->sort_order < b->sort_order : a->serial_ < b->serial_;
    });
}

}  // namespace engine
