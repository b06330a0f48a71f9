/*
 * Finds the camera that draws a scene by a depth-first walk from the roots, and converts between
 * world points and target pixels through a view_fit computed afresh on each call, so moving the
 * object takes effect at once.
 */
#include "engine/render/camera.hpp"

#include "engine/core/scene.hpp"

namespace engine {
namespace {

camera* find_in(const scene_object& obj) {
    // An inactive object hides its whole subtree, so cameras below it are never considered.
    if (!obj.active_self()) return nullptr;
    for (std::size_t i = 0; i < obj.component_count(); ++i)
        if (auto* c = component_cast<camera>(&obj.component_at(i)); c && c->is_active_and_enabled()) return c;
    for (std::size_t i = 0; i < obj.child_count(); ++i)
        if (auto* c = find_in(obj.child(i))) return c;
    return nullptr;
}

}  // namespace

view_fit camera::fit(int target_w, int target_h) const {
    return view_fit::compute(target_w, target_h, object().position().xy(), ortho_size, aspect);
}

vec2 camera::world_to_pixel(vec2 world, int target_w, int target_h) const {
    return fit(target_w, target_h).world_to_pixel(world);
}

vec2 camera::pixel_to_world(vec2 pixel, int target_w, int target_h) const {
    return fit(target_w, target_h).pixel_to_world(pixel);
}

camera* camera::main(const scene& s) {
    for (std::size_t i = 0; i < s.root_count(); ++i)
        if (auto* c = find_in(s.root(i))) return c;
    return nullptr;
}

}  // namespace engine
