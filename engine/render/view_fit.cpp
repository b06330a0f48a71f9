/*
 * Fits a rectangle of fixed shape into a target and converts points between the two. The world
 * view and the UI canvas both go through letterbox, so they follow the same centring and scaling
 * rule.
 */
#include "engine/render/view_fit.hpp"

#include <algorithm>

namespace engine {
namespace {

struct box {
    float x, y, w, h, scale;
};

// The smaller ratio wins, so the content fits both ways: 1280 × 720 in 1600 × 720 gives scale 1
// and bars of 160 at left and right.
box letterbox(int target_w, int target_h, float content_w, float content_h) {
    if (target_w <= 0 || target_h <= 0 || content_w <= 0 || content_h <= 0) return {0, 0, 0, 0, 0};
    const float tw = float(target_w), th = float(target_h);
    const float s = std::min(tw / content_w, th / content_h);
    const float w = content_w * s, h = content_h * s;
    return {(tw - w) * 0.5f, (th - h) * 0.5f, w, h, s};
}

}  // namespace

view_fit view_fit::compute(int target_w, int target_h, vec2 view_center, float half_height, float aspect) {
    const float view_h = 2 * half_height;
    const box b = letterbox(target_w, target_h, view_h * aspect, view_h);
    view_fit f;
    f.scale = b.scale;
    f.viewport_x = b.x;
    f.viewport_y = b.y;
    f.viewport_w = b.w;
    f.viewport_h = b.h;
    f.center = view_center;
    return f;
}

vec2 view_fit::world_to_pixel(vec2 world) const {
    // World y points up and pixel y down, hence the minus on the second line.
    return {viewport_x + viewport_w * 0.5f + (world.x - center.x) * scale,
            viewport_y + viewport_h * 0.5f - (world.y - center.y) * scale};
}

vec2 view_fit::pixel_to_world(vec2 pixel) const {
    return {center.x + (pixel.x - viewport_x - viewport_w * 0.5f) / scale,
            center.y - (pixel.y - viewport_y - viewport_h * 0.5f) / scale};
}

bool view_fit::in_viewport(vec2 p) const {
    // The right and bottom edges are excluded, so a point exactly there counts as bar.
    return p.x >= viewport_x && p.x < viewport_x + viewport_w && p.y >= viewport_y && p.y < viewport_y + viewport_h;
}

ui_fit ui_fit::compute(int target_w, int target_h, float ref_w, float ref_h) {
    const box b = letterbox(target_w, target_h, ref_w, ref_h);
    return {b.x, b.y, b.w, b.h, b.scale};
}

vec2 ui_fit::to_reference(vec2 target) const {
    // An empty target has scale 0; this avoids dividing by it.
    if (scale == 0) return {};
    return {(target.x - x) / scale, (target.y - y) / scale};
}

}  // namespace engine
