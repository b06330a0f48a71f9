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
#include "engine/render/palette.hpp"
#include "frontend/ui_kit.hpp"
#include "player/control_scheme.hpp"
#include "player/playfield.hpp"
#include "player/controls.hpp"
#include "records/records.hpp"

namespace content::templates {

namespace {

using engine::key;
using engine::pad_button;

/// A round on-screen button, worked by keys and a controller too; placed by `place_part`.
engine::scene_object& round_button(engine::scene_object& parent, const char* name, const char* sprite, float size) {
    auto& o = parent.add_child(name);
    o.add_component<engine::ui_rect>().place({0, 0}, {0, 0}, {size, size});
    auto& img = o.add_component<engine::ui_image>(sprite, palette::touch_button);
    img.preserve_aspect = true;
    o.add_component<engine::button>();
    auto& label = o.add_child("key_hint");
    label.add_component<engine::ui_rect>().place({0.5f, 0}, {0, -4}, {size, 24});
    label.add_component<engine::ui_text>("", 24, palette::touch_label);
    return o;
}

/// Puts a part where the player's layout has it: centred there, scaled by its size. The layout
/// is laid out on the 1280 × 720 area; on a wider screen a part keeps its distance from the
/// nearer side edge, so the thumbs find it at the screen's edge and the bars beside the playfield
/// take touches.
void place_part(engine::scene_object& o, const game::touch_layout& l, game::touch_part p) {
    auto* r = o.get_component<engine::ui_rect>();
    const engine::vec2 c = l.shown_centre(p);
    const bool right = c.x > engine::canvas::reference_w * 0.5f;
    r->anchor_min = r->anchor_max = {right ? 1.f : 0.f, 0};
    r->pivot = {0.5f, 0.5f};
    r->anchored_position = {right ? c.x - engine::canvas::reference_w : c.x, c.y};
    const float s = l[p].size;
    o.set_local_scale({s, s, 1});
}

/// On a screen whose bar beside the playfield is narrower than a button, a button left where the
/// default layout has it that would reach over the bottom row of blocks moves into the bar and
/// shrinks to fit it (never under a thumb's reach), so the end of that row stays in sight.
/// Elsewhere, and wherever the player has moved it, it stays where `place_part` put it.
class clear_of_bottom_row : public engine::component {
public:
    float size = 150;  // canvas units, before the player's scale
    game::touch_place place{};  // where the player's layout has it (its centre as shown)

    bool moved_by_player = false;

    void update() override {
        if (moved_by_player) return;
        auto* r = object().get_component<engine::ui_rect>();
        const auto* root = object().parent();
        const auto* c = root ? root->get_component<engine::canvas>() : nullptr;
        if (!r || !c) return;
        // Canvas units: the playfield's outer block edges, and the top of its bottom row.
        constexpr float per_unit = 100;  // 720 canvas units span the view's 7.2 world units
        constexpr float field_half = (game::playfield::column_x(game::playfield::columns - 1) + 0.5f) * per_unit;
        constexpr float row_top = 360 + (game::playfield::floor_row_y + 0.5f) * per_unit;
        const engine::canvas_rect area = c->layout_area();
        const bool right = place.centre.x > engine::canvas::reference_w * 0.5f;
        const float edge = right ? area.max.x : area.min.x;
        const float field = right ? 640 + field_half : 640 - field_half;
        const float bar = std::abs(edge - field);
        const float from_edge = right ? engine::canvas::reference_w - place.centre.x : place.centre.x;
        const float half = size * place.size * 0.5f;
        const float x = right ? edge - from_edge : edge + from_edge;
        const float y = area.min.y + place.centre.y;
        const bool over_row = y - half < row_top && (right ? x - half < field : x + half > field);
        float s = place.size, cx = x;
        constexpr float margin = 6;  // canvas units between the button and the row
        if (over_row && bar >= game::ui_kit::thumb_reach + 2 * margin) {  // no bar to go to: it stays
            s = std::max(game::ui_kit::thumb_reach / size, std::min(s, (bar - 2 * margin) / size));
            cx = right ? std::max(x, field + margin + size * s * 0.5f) : std::min(x, field - margin - size * s * 0.5f);
        }
        const engine::vec2 at{cx - (right ? area.max.x : area.min.x), place.centre.y};
        if (r->anchored_position.x != at.x || r->anchored_position.y != at.y) r->anchored_position = at;
        if (object().local_scale().x != s) object().set_local_scale({s, s, 1});
    }
};

void set_alpha(engine::scene_object* o, float a) {
    if (!o) return;
    if (auto* img = o->get_component<engine::ui_image>()) img->colour.a = a;
}

/// Left to right inside its parent: for the joystick's home in a left-handed layout.
void mirror_x(engine::ui_rect& r) {
    r.anchor_min.x = 1 - r.anchor_min.x;
    r.anchor_max.x = 1 - r.anchor_max.x;
    r.pivot.x = 1 - r.pivot.x;
    r.anchored_position.x = -r.anchored_position.x;
}

/// Keeps the buttons and the joystick on the player's bindings: binds them when the controls
/// are made and again whenever the bindings change.
class follow_bindings : public engine::component {
public:
    engine::handle<engine::button> jump, attack, blink;
    engine::handle<engine::virtual_joystick> stick;

    void start() override {
        bind();
        show_key_names();
    }
    void update() override {
        if (game::controls().revision() != bound_) bind();
        const auto& in = engine::input();
        // A replay's keys are the recording's, not this player's.
        if (!keys_used() && !game::records().replaying()) {
            for (std::size_t i = 1; i < engine::key_count && !keys_used(); ++i)
                if (in.key_down(engine::key(i))) keys_used() = true;
            for (std::size_t i = 0; i < engine::pad_button_count && !keys_used(); ++i)
                if (in.pad_down(engine::pad_button(i))) keys_used() = true;
        }
        if (names_wanted() != shown_) show_key_names();
    }

private:
    // The buttons speak by their icons; the names of their keys show once a key or a
    // controller's button was used, and never on a screen that has been touched (a phone never
    // shows "SPACE").
    static bool& keys_used() {
        static bool used = false;
        return used;
    }
    static bool names_wanted() { return keys_used() && !engine::input().touch_seen(); }
    void show_key_names() {
        shown_ = names_wanted();
        for (auto* b : {jump.get(), attack.get(), blink.get()})
            if (auto* hint = b ? b->object().find_child("key_hint") : nullptr) hint->set_active(shown_);
    }
    bool shown_ = false;

    void bind() {
        const game::control_scheme& c = game::controls();
        bound_ = c.revision();
        bind_button(jump.get(), game::action::jump);
        bind_button(attack.get(), game::action::attack);
        bind_button(blink.get(), game::action::blink);
        if (auto* j = stick.get()) {
            j->left_keys = c.keys(game::action::run_left);
            j->right_keys = c.keys(game::action::run_right);
            j->left_pads = c.pads(game::action::run_left);
            j->right_pads = c.pads(game::action::run_right);
        }
    }
    static void bind_button(engine::button* b, game::action a) {
        if (!b) return;
        const game::control_scheme& c = game::controls();
        b->clear_bindings();
        for (key k : c.keys(a)) b->bind_key(k);
        for (pad_button p : c.pads(a)) b->bind_pad(p);
        if (auto* hint = b->object().find_child("key_hint"))
            if (auto* t = hint->get_component<engine::ui_text>())
                t->set_text(c.keys(a).empty() ? std::string() : game::key_label(c.keys(a).front()));
    }
    std::uint64_t bound_ = 0;
};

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
            auto& canvas = root.add_component<engine::canvas>();
            canvas.sort_order = 20;
            canvas.fill_screen = true;  // the side bars take the thumbs too
            auto& fade = root.add_component<engine::group_opacity>();
            fade.blocks_input = true;
            fade.dims_only = true;  // dimmed while keys are used, working all the while
            root.add_component<controls_fade>();

            const game::touch_layout& layout = game::controls().layout();
            using game::touch_part;

            // The joystick: a dynamic base in its zone (the lower-left quarter of the screen as
            // designed).
            auto& zone = root.add_child("joystick_zone");
            zone.add_component<engine::ui_rect>().place({0, 0}, {0, 0},
                                                        game::touch_layout::base_size(touch_part::joystick));
            place_part(zone, layout, touch_part::joystick);
            auto& stick = zone.add_child("joystick");
            auto& stick_rect = stick.add_component<engine::ui_rect>();
            stick_rect.place({0, 0}, {70, 50}, {220, 220});
            const float stick_alpha = layout[touch_part::joystick].alpha;
            stick.add_component<engine::ui_image>("joystick_base", palette::with_alpha(palette::white, stick_alpha));
            auto& knob = stick.add_child("knob");
            knob.add_component<engine::ui_rect>().place({0.5f, 0.5f}, {0, 0}, {100, 100}).pivot = {0.5f, 0.5f};
            knob.add_component<engine::ui_image>(
                "joystick_knob", palette::with_alpha(palette::white, std::min(1.f, stick_alpha * 1.4f)));
            auto& vj = stick.add_component<engine::virtual_joystick>();
            vj.mode = engine::virtual_joystick::placement::dynamic;
            vj.set_knob(*knob.get_component<engine::ui_rect>());
            vj.set_zone(*zone.get_component<engine::ui_rect>());
            auto& adapter = stick.add_component<game::joystick>();
            // Shown in the joystick's place while its image is off: a faint hint of where to touch.
            auto& ghost = zone.add_child("joystick_hint");
            auto& ghost_rect = ghost.add_component<engine::ui_rect>();
            ghost_rect.place({0, 0}, {130, 110}, {100, 100});
            auto& ghost_img = ghost.add_component<engine::ui_image>(
                "joystick_knob", palette::with_alpha(palette::white, stick_alpha * 0.5f));
            ghost_img.raycast_target = false;
            ghost.set_active(false);
            adapter._image = ghost.self();
            if (layout.left_handed) {
                mirror_x(stick_rect);
                mirror_x(ghost_rect);
            }

            // The buttons keep the end of the bottom row of blocks in sight.
            auto keep_clear = [&](engine::scene_object& o, float size, touch_part part) {
                auto& k = o.add_component<clear_of_bottom_row>();
                k.size = size;
                k.place = {layout.shown_centre(part), layout[part].size, layout[part].alpha};
                k.moved_by_player = layout[part].centre != game::touch_layout::defaults()[part].centre;
            };
            auto& attack = round_button(root, "attack", "button_attack", 170);
            place_part(attack, layout, touch_part::attack);
            keep_clear(attack, 170, touch_part::attack);
            set_alpha(&attack, layout[touch_part::attack].alpha);
            attack.add_component<game::attack_botton>();

            auto& jump = round_button(root, "leap", "button_jump", 150);
            place_part(jump, layout, touch_part::jump);
            keep_clear(jump, 150, touch_part::jump);
            set_alpha(&jump, layout[touch_part::jump].alpha);
            jump.add_component<game::leap_button>();

            auto& skill = round_button(root, "skill", "button_skill", 120);
            place_part(skill, layout, touch_part::blink);
            keep_clear(skill, 120, touch_part::blink);
            set_alpha(&skill, layout[touch_part::blink].alpha);
            skill.add_component<game::skill_button>();

            auto& follow = root.add_component<follow_bindings>();
            follow.jump = engine::handle_of(jump.get_component<engine::button>());
            follow.attack = engine::handle_of(attack.get_component<engine::button>());
            follow.blink = engine::handle_of(skill.get_component<engine::button>());
            follow.stick = engine::handle_of(&vj);
        }};
    return p;
}

}  // namespace content::templates
