#pragma once
// The match's own screen: the HUD's pause button and sound switch over the match, and the pause
// window with RESUME and LEAVE.
#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_image.hpp"

namespace game {

class button_controller;

class match_screen {
public:
    using object_ref = engine::handle<engine::scene_object>;

    explicit match_screen(button_controller& owner) : c_(owner) {}

    object_ref _game;  // the HUD (the health bar among its children)
    object_ref _window_return;  // the pause window
    engine::handle<engine::ui_image> _button_game_audioSwitch;  // the HUD's sound switch
    std::string _button_game_sprite_start = "icon_sound_on", _button_game_sprite_close = "icon_sound_off";

    /// Adds the HUD's buttons to `hud` (left inactive) and builds the pause window (closed).
    void build(engine::scene_object& canvas, engine::scene_object& hud);
    /// The match freezes under the pause window.
    void pause();
    /// The pause window closes and the match goes on.
    void resume();
    /// The pause window is shown.
    bool paused() const;

private:
    button_controller& c_;
};

}  // namespace game
