#pragma once
// The adapters of the on-screen controls: they turn the joystick and the three buttons into calls
// on the character.
#include "engine/core/component.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/virtual_joystick.hpp"

namespace game {

class player_move;

/// Reads the joystick's horizontal axis every tick and runs the character.
class joystick : public engine::component {
public:
    engine::handle<engine::scene_object> _image;  // shown while the joystick's image is off
    engine::handle<engine::virtual_joystick> _FPCjoystick;
    engine::handle<player_move> _player_move;
    engine::handle<engine::ui_image> _my_image;

    void set_player_move(player_move* p);
    void OnJoystickMove() {}
    void start() override;
    void update() override;
};

/// A button adapter: wires its button's click, press and release to its handlers.
class button_adapter : public engine::component {
public:
    engine::handle<player_move> _player_move;
    void set_player_move(player_move* p);
    void awake() override;

protected:
    virtual void onclick() {}
    virtual void onclick_press() {}
    virtual void onclick_up() {}
};

class leap_button : public button_adapter {
public:
    void onclick() override;
    void onclick_press() override;
    void onclick_up() override;
};

class attack_botton : public button_adapter {
public:
    void onclick() override;
};

class skill_button : public button_adapter {
public:
    void Button_display();
    void onclick() override;
    void start() override;
};

}  // namespace game
