#pragma once
// The world part of a frame as draw items: every visible sprite and world text of a scene in
// draw order, placed in target pixels by a view fit. No SDL here.
#include "engine/render/draw_list.hpp"
#include "engine/render/view_fit.hpp"

namespace engine {

class scene;

/// Counts of what collect_world_draws found.
struct world_draw_counts {
    std::size_t sprites = 0;
    std::size_t texts = 0;
};

/// Appends the scene's drawable world to `out`: objects active in the scene with enabled,
/// visible sprite_renderers and text_meshes, farthest z first, then `order`, then creation.
/// Sprites wholly outside the viewport are left out. Every item is clipped to the viewport.
world_draw_counts collect_world_draws(const scene& s, const view_fit& fit, draw_list& out);

}  // namespace engine
