#include "content/controls.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input_state.hpp"
#include "engine/ui/group_opacity.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"
#include "engine/ui/virtual_joystick.hpp"
#include "player/controls.hpp"

namespace content::templates {

namespace {

using engine::key;
using engine::pad_button;

/// A round on-screen button at the bottom-right, worked by keys and a controller too.
engine::scene_object& round_button(engine::scene_object& parent, const char* name, const char* sprite,
                                   engine::vec2 offset, float size, const char* hint) {
    auto& o = parent.add_child(name);
    o.add_component<engine::ui_rect>().place({1, 0}, offset, {size, size});
    auto& img = o.add_component<engine::ui_image>(sprite, engine::color{1, 1, 1, 0.6f});
    img.preserve_aspect = true;
    o.add_component<engine::button>();
    auto& label = o.add_child("key_hint");
    label.add_component<engine::ui_rect>().place({0.5f, 0}, {0, -4}, {size, 24});
    label.add_component<engine::ui_text>(hint, 24, engine::color{1, 1, 1, 0.9f});
    return o;
}

/// Shows the on-screen controls once a finger has touched the screen (always on a phone); until
/// then they work from the keyboard and a controller without covering the playfield. Shown, they
/// dim while the player uses a keyboard or a controller and come back at the next touch.
class controls_fade : public engine::component {
public:
    void update() override {
        const auto& in = engine::input();
        for (const auto& p : in.pointers())
            if (p.pressed) target = 1;
        for (std::size_t i = 1; i < engine::key_count; ++i)
            if (in.key_down(engine::key(i))) target = 0.3f;
        for (std::size_t i = 0; i < engine::pad_button_count; ++i)
            if (in.pad_down(engine::pad_button(i))) target = 0.3f;
        if (std::abs(in.pad_axis_x()) > 0.3f) target = 0.3f;
        auto* g = object().get_component<engine::group_opacity>();
        if (!g) return;
#ifdef __ANDROID__
        g->visible = true;
#else
        g->visible = in.touch_seen();
#endif
        const float step = float(engine::game_clock::tick_seconds) * 3;  // about a third of a second
        g->alpha += std::clamp(target - g->alpha, -step, step);
    }

private:
    float target = 1;
};

}  // namespace

const engine::prefab& controls_layout() {
    static const engine::prefab p{
        "FingerpadControlsCanvas", [](engine::scene_object& root) {
            root.add_component<engine::canvas>().sort_order = 20;
            auto& fade = root.add_component<engine::group_opacity>();
            fade.blocks_input = true;
            root.add_component<controls_fade>();

            // The joystick: a dynamic base in the lower-left quarter of the screen.
            auto& zone = root.add_child("joystick_zone");
            zone.add_component<engine::ui_rect>().place({0, 0}, {0, 0}, {560, 420});
            auto& stick = zone.add_child("joystick");
            stick.add_component<engine::ui_rect>().place({0, 0}, {70, 50}, {220, 220});
            stick.add_component<engine::ui_image>("joystick_base", engine::color{1, 1, 1, 0.5f});
            auto& knob = stick.add_child("knob");
            knob.add_component<engine::ui_rect>().place({0.5f, 0.5f}, {0, 0}, {100, 100}).pivot = {0.5f, 0.5f};
            knob.add_component<engine::ui_image>("joystick_knob", engine::color{1, 1, 1, 0.7f});
            auto& vj = stick.add_component<engine::virtual_joystick>();
            vj.mode = engine::virtual_joystick::placement::dynamic;
            vj.set_knob(*knob.get_component<engine::ui_rect>());
            vj.set_zone(*zone.get_component<engine::ui_rect>());
            auto& adapter = stick.add_component<game::joystick>();
            // Shown in the joystick's place while its image is off: a faint hint of where to touch.
            auto& ghost = zone.add_child("joystick_hint");
            ghost.add_component<engine::ui_rect>().place({0, 0}, {130, 110}, {100, 100});
            auto& ghost_img = ghost.add_component<engine::ui_image>("joystick_knob", engine::color{1, 1, 1, 0.25f});
            ghost_img.raycast_target = false;
            ghost.set_active(false);
            adapter._image = ghost.self();

            auto& attack = round_button(root, "attack", "button_attack", {-60, 60}, 170, "J");
            attack.add_component<game::attack_botton>();
            auto* ab = attack.get_component<engine::button>();
            ab->bind_key(key::j);
            ab->bind_pad(pad_button::x);
            ab->bind_pad(pad_button::right_shoulder);

            auto& jump = round_button(root, "leap", "button_jump", {-250, 40}, 150, "SPACE");
            jump.add_component<game::leap_button>();
            auto* jb = jump.get_component<engine::button>();
            jb->bind_key(key::space);
            jb->bind_key(key::w);
            jb->bind_key(key::up);
            jb->bind_pad(pad_button::a);

            auto& skill = round_button(root, "skill", "button_skill", {-80, 250}, 120, "K");
            skill.add_component<game::skill_button>();
            auto* sb = skill.get_component<engine::button>();
            sb->bind_key(key::k);
            sb->bind_pad(pad_button::y);
            sb->bind_pad(pad_button::left_shoulder);
        }};
    return p;
}

}  // namespace content::templates
