#pragma once
// Letterboxing: how a fixed world view and the UI reference canvas sit in a target of any shape.
// Both keep their aspect ratio, are centred, and leave black bars on the two spare sides.
#include "engine/core/math.hpp"

namespace engine {

/// A world view (centre, half-height, aspect) placed in a target of target_w × target_h pixels.
struct view_fit {
    float scale = 1;  ///< target pixels per world unit
    float viewport_x = 0, viewport_y = 0;  ///< top-left of the letterboxed view, target pixels
    float viewport_w = 0, viewport_h = 0;  ///< size of the letterboxed view, target pixels
    vec2 center{};  ///< world point at the middle of the viewport

    /// The fit of a view of height 2 × half_height and width aspect × that height. A target or
    /// view of zero size gives scale 0 and an empty viewport.
    static view_fit compute(int target_w, int target_h, vec2 view_center, float half_height, float aspect);

    /// World point → target pixel (top-left origin, y down).
    vec2 world_to_pixel(vec2 world) const;
    /// Target pixel → world point; the inverse of world_to_pixel (undefined when scale is 0).
    vec2 pixel_to_world(vec2 pixel) const;
    /// True if the target pixel lies inside the viewport (not on a bar).
    bool in_viewport(vec2 pixel) const;
};

/// The UI reference canvas (1280 × 720 by default, top-left origin) scaled into a target.
struct ui_fit {
    float x = 0, y = 0, w = 0, h = 0;  ///< the canvas rectangle in target pixels
    float scale = 1;  ///< target pixels per reference pixel

    /// The canvas the UI is laid out on, in reference pixels.
    static constexpr float reference_w = 1280, reference_h = 720;

    /// The canvas letterboxed (centred, never stretched) into a target of that size.
    static ui_fit compute(int target_w, int target_h, float ref_w = reference_w, float ref_h = reference_h);

    /// Reference-canvas point → target pixel.
    vec2 to_target(vec2 ref) const { return {x + ref.x * scale, y + ref.y * scale}; }
    /// Target pixel → reference-canvas point (for pointers).
    vec2 to_reference(vec2 target) const;
};

}  // namespace engine
