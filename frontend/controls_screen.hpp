#pragma once
// The controls screen, opened from the sound settings: the keys and controller buttons of each
// action, chosen anew by pressing them, and the page where the touch controls are dragged into
// place over a sketch of the match. Its rows and pages are components of their own that keep
// the saved controls and what the screen shows in step.
#include "engine/core/handle.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

class controls_screen {
public:
    engine::handle<engine::scene_object> _controls;  // the screen

    /// Builds the screen (closed) under `canvas`, and its button in the sound settings' window.
    void build(engine::scene_object& canvas, engine::scene_object& settings_window);
};

}  // namespace game
