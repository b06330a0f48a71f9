#pragma once
// The game-over panel: the score counted up against the best, the five-second revive offer with
// its bar and count-down, and CONTINUE (a video for a revive while the offer runs, the hero
// screen after it).
#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/time/sequence.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/ui_image.hpp"
#include "frontend/timed_steps.hpp"

namespace game {

class button_controller;
class data_controller;

class game_over_screen {
public:
    using object_ref = engine::handle<engine::scene_object>;

    explicit game_over_screen(button_controller& owner) : c_(owner) {}

    object_ref _gameover;  // the panel, driven by its state graph
    engine::handle<engine::ui_image> JiXu_Image;  // CONTINUE's look
    std::string JiXu_Sprite2 = "continue_restart";  // its look once the offer has run out
    engine::handle<engine::slider> m_Slider;  // the revive offer's bar

    /// Builds the panel (closed) under `canvas`; its score texts go to `progress`.
    void build(engine::scene_object& canvas, data_controller& progress);
    /// Opens the panel with a new offer, unless it is still shown; the offer's count-down is a
    /// step of the match (`match`).
    void open(timed_steps& match);
    /// Closes it, when its graph lets it.
    void close();
    /// The offer's bar, one frame: false once it is full (nothing else runs in that frame).
    bool fill_bar();
    /// CONTINUE: a video for a revive while the offer runs, else the way back to the heroes.
    void go_on();

private:
    engine::sequence CountDown();
    engine::sequence gameover_active_false();

    button_controller& c_;
};

}  // namespace game
