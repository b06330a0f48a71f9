#pragma once
// Panel fades and the short-lived message pop-ups.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/scene.hpp"

namespace game {

/// What happens when a fade-out ends.
enum class fade_end { deactivate, destroy_given, destroy_owner };

class UI_controller;

/// Fades a panel's opacity (its group_opacity): `direction` 1 in, 0 out. The first step runs
/// inside the call that starts it; the end action runs one step after the opacity reached its
/// end value. `counter`, when given, counts the fade for as long as it runs or until it is ended.
engine::sequence run_fade(engine::component* owner, engine::handle<engine::scene_object> obj, int direction, float time,
                          fade_end end, engine::handle<UI_controller> counter);

class UI_controller : public engine::component {
public:
    /// The name a panel's fade runs under, among the steps of the panel itself.
    static constexpr const char* fade_step = "color_a";
    /// Fades started with color_a that have not ended; the front end refuses a screen change
    /// while it is not 0.
    int is_play_animator = 0;

    /// Fades `obj` in (activating it at opacity 0 first) or out (deactivating it at the end);
    /// any other `direction` logs "参数错误" and does nothing. The fade is the panel's own step:
    /// it ends when the panel is hidden, and a new fade of the panel replaces a running one.
    /// A fade in of a panel fully shown, or out of one hidden, does nothing.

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
