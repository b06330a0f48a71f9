#pragma once
// Panel fades and the short-lived message pop-ups.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/scene.hpp"

namespace game {

/// What happens when a fade-out ends.
enum class fade_end { deactivate, destroy_given, destroy_owner };

/// Fades a panel's opacity (its group_opacity) in or out. `direction` 1 fades in (activating
/// the panel at opacity 0 first), 0 fades out; anything else logs "参数错误" and does nothing.
/// The first step runs inside the call that starts it; the end action runs one step after the
/// opacity reached its end value. `counter`, when given, is raised for the fade's whole run.
engine::sequence run_fade(engine::component* owner, engine::handle<engine::scene_object> obj, int direction, float time,
                          fade_end end, int* counter);

class UI_controller : public engine::component {
public:
    /// Fades started with color_a that have not ended; the front end refuses a screen change
    /// while it is not 0.
    int is_play_animator = 0;

    void Color_a(engine::scene_object* obj, int direction, float time);
    void color_a(engine::scene_object* obj, int direction, float time);
    void Color_a_destroy(engine::scene_object* obj, int direction, float time);
    void color_a_destroy(engine::scene_object* obj, int direction, float time);
};

/// On a pop-up: fully visible for 0.5 s, fades out over 0.5 s, then destroys its object.
class Not_have : public engine::component {
public:
    void start() override;
    void Color_a_destroy(engine::scene_object* obj, int direction, float time);
    void color_a_destroy(engine::scene_object* obj, int direction, float time);

private:
    engine::sequence life();
};

}  // namespace game
