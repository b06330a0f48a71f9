#pragma once
// What sprites and world texts share: a draw order and a creation number that breaks ties.
#include <cstdint>

#include "engine/core/component.hpp"

namespace engine {

/// Base of components drawn in the world. Larger world z is farther (drawn first), then
/// `order` ascending, then creation order.
class world_drawable : public component {
public:
    world_drawable();
    /// Drawn after lower numbers at the same z.
    int order = 0;
    /// False hides it without disabling the component.
    bool visible = true;
    /// Drawn over the whole target, the bars beside or above the camera's letterboxed view
    /// included (a backdrop); everything else is cut at the view's edges.
    bool beyond_view = false;
    /// Increases with every drawable created (the last tie-breaker of the draw order).
    std::uint64_t creation_index() const { return creation_index_; }

private:
    std::uint64_t creation_index_;
};

}  // namespace engine
