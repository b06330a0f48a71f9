#pragma once
// player4's afterimage: a copy of its sprite that fades where the blink dropped it.
#include "engine/core/component.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace game {

class player4_idol : public engine::component {
public:
    engine::handle<engine::sprite_renderer> _sprite;
    /// Shows the afterimage where it was placed and fades it over `time` seconds.
    void Color_a_lerp(float time);
    void on_enable() override;

private:
    engine::sequence color_a_lerp(float time);
};

}  // namespace game
