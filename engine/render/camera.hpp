#pragma once
// The world camera: an orthographic view centred on its object's world position.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/render/view_fit.hpp"

namespace engine {

class scene;

/// Orthographic camera. The view is 2 × ortho_size world units high and aspect × that wide,
/// letterboxed (never stretched) into whatever target it is drawn to.
class camera : public component {
public:
    /// Half of the view's height in world units.
    float ortho_size = 3.6f;
    /// View width / view height.
    float aspect = 1.77f;
    /// Colour of the view's background (the bars outside it stay black).
    engine::color background{0, 0, 0, 1};

    /// Where this camera's view lands in a target of that size, in pixels.
    view_fit fit(int target_w, int target_h) const;
    /// World point → pixel of a target of that size (top-left origin).
    vec2 world_to_pixel(vec2 world, int target_w, int target_h) const;
    /// Pixel of a target of that size → world point (touches to the world).
    vec2 pixel_to_world(vec2 pixel, int target_w, int target_h) const;

    /// The camera that draws a scene: the first active and enabled one in tree order, or nullptr.
    static camera* main(const scene& s);
};

}  // namespace engine
