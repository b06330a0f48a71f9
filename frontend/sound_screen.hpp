#pragma once
// The sound settings: the panel with the mute toggle and the two volumes (opened from the start
// screen and from the pause window), and the two master sound switches' flip.
#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/graph/state_graph.hpp"
#include "engine/ui/ui_image.hpp"

namespace game {

class button_controller;

class sound_screen {
public:
    explicit sound_screen(button_controller& owner) : c_(owner) {}

    engine::handle<engine::state_graph> _settings;  // the panel's graph: "open", "close"
    float volume_copy = 0;  // the master volume while a switch has the sound off

    /// Builds the panel (closed) under `canvas`.
    void build(engine::scene_object& canvas);
    /// The buttons that open it, on the start screen's buttons and in the pause window.
    void add_openers(engine::scene_object& start_buttons, engine::scene_object& pause_window);
    /// A master switch pressed: the sound off (the master volume kept in `volume_copy`) or back
    /// on, and the switch's look to match.
    void flip_master_volume(engine::ui_image* look, const std::string& on, const std::string& off);

private:
    button_controller& c_;
};

}  // namespace game
