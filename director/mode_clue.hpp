#pragma once
// The mode banner and the start count that opens every match.
#include <string>

#include "director/game_mode.hpp"
#include "engine/core/component.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_mesh.hpp"

namespace game {

class ModeClue : public engine::component {
public:
    engine::handle<engine::sprite_renderer> _my_sprite;
    // One picture (sprite name) per mode.
    std::string normal, destroy, Make, tierce, Big_Bang, crazy, sure_to_normal, row;

    void Display(Game_mode mode);
    void on_enable() override;
};

class ReadyGo : public engine::component {
public:
    engine::handle<engine::text_mesh> _textmesh;

    void _set_text();
    void _set_anima();
    void on_enable() override;

private:
    engine::sequence anima(float time);
    bool first_enable_ = true;
};

}  // namespace game
