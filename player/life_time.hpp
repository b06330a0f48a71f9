#pragma once
// The health bar: a bar that drops at once and a trailing bar that follows it.
#include "engine/core/component.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/ui_rect.hpp"

namespace game {

class Life_time : public engine::component {
public:
    engine::handle<engine::ui_rect> _Green;  // the health fraction
    engine::handle<engine::ui_rect> _Red;  // trails behind it

    /// Full bars, and listening to the health events (once, however often it is called).
    void init();
    void AddBlood(int life_time);
    void RemoveBlood(int life_time);

    void on_destroy() override;

private:
    engine::sequence SizeDelta_x_lerp(float time, engine::handle<engine::ui_rect> rect, float main, float target);
    static float x_scale(const engine::handle<engine::ui_rect>& r);
    static void set_x_scale(const engine::handle<engine::ui_rect>& r, float x);
};

}  // namespace game
