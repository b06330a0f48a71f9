/*
 * Turns anchor settings into rectangles in canvas units. A query climbs the parents to a canvas or
 * the root, then lays out each rectangle inside its parent's on the way back down. Nothing is
 * cached, so each query reads the current settings and repeats the climb.
 */
#include "engine/ui/ui_rect.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"

namespace engine {

canvas_rect ui_frame::world() const {
    const vec2 a = to_canvas(local.min), b = to_canvas(local.max);
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

vec2 ui_frame::to_local(vec2 p) const {
    auto inv = [](float v, float o, float s) { return s != 0 ? (v - o) / s : 0.f; };
    return {inv(p.x, origin.x, scale.x), inv(p.y, origin.y, scale.y)};
}

ui_rect& ui_rect::place(vec2 anchor, vec2 offset, vec2 size) {
    // Pivot and anchor share one fraction, so anchor {1, 1} with offset {-10, -10} keeps the
    // top-right corner 10 units inside the parent's.
    anchor_min = anchor_max = pivot = anchor;
    anchored_position = offset;
    size_delta = size;
    return *this;
}

ui_rect& ui_rect::stretch(float inset) {
    anchor_min = {0, 0};
    anchor_max = {1, 1};
    pivot = {0.5f, 0.5f};
    anchored_position = {};
    size_delta = {-2 * inset, -2 * inset};
    return *this;
}

ui_frame ui_rect::layout(const ui_frame& parent, const ui_rect& r, vec2 scale) {
    const canvas_rect& p = parent.local;
    const vec2 span{p.width(), p.height()};
    const vec2 a0{p.min.x + r.anchor_min.x * span.x, p.min.y + r.anchor_min.y * span.y};
    const vec2 a1{p.min.x + r.anchor_max.x * span.x, p.min.y + r.anchor_max.y * span.y};
    // Stretched by 10 in a parent spanning -100..100: 200 - 20 = 180 wide, pivot at 0, local
    // -90..90.
    const vec2 size{a1.x - a0.x + r.size_delta.x, a1.y - a0.y + r.size_delta.y};
    const vec2 pivot_at{a0.x + (a1.x - a0.x) * r.pivot.x + r.anchored_position.x,
                        a0.y + (a1.y - a0.y) * r.pivot.y + r.anchored_position.y};
    ui_frame f;
    f.origin = parent.to_canvas(pivot_at);
    f.scale = {parent.scale.x * scale.x, parent.scale.y * scale.y};
    // Left unscaled: to_canvas applies the scale, so scaling here too would count it twice.
    f.local = {{-size.x * r.pivot.x, -size.y * r.pivot.y}, {size.x * (1 - r.pivot.x), size.y * (1 - r.pivot.y)}};
    return f;
}

canvas_rect ui_rect::rect() const { return frame().world(); }

ui_frame ui_rect::frame() const { return ui_frame_of(object()); }

ui_frame ui_frame_of(const scene_object& obj) {
    // Tested first, so a nested canvas starts afresh, ignoring its ancestors' scale and its own
    // ui_rect.
    if (const auto* c = obj.get_component<canvas>()) {
        ui_frame f;
        f.local = c->layout_area();
        return f;
    }
    const ui_frame parent = obj.parent() ? ui_frame_of(*obj.parent()) : ui_frame{};
    if (auto* r = obj.get_component<ui_rect>()) return ui_rect::layout(parent, *r, obj.local_scale().xy());
    return parent;
}

}  // namespace engine
