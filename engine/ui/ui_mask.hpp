#pragma once
// Clipping of a UI subtree (scrolled lists, portrait slots).
#include "engine/core/component.hpp"

namespace engine {

/// Everything below this object is drawn only inside its rect, and catches pointers only there.
/// The object's own images are not clipped. Masks nest (the overlap of all of them). A disabled
/// mask has no effect.
class ui_mask : public component {
public:
    static constexpr bool shapes_ui = true;  // see scene::ui_epoch
};

}  // namespace engine
