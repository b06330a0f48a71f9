// The role selection screen: four hero cards with prices, lock and bought markers and the
// highlight, the start and back buttons, and the purchase prompt.
#include <string>

#include "content/front_end.hpp"
#include "frontend/screen_graphs.hpp"
#include "frontend/ui_kit.hpp"
#include "engine/graph/state_graph.hpp"
#include "engine/ui/group_opacity.hpp"
#include "frontend/button_controller.hpp"
#include "player/roster.hpp"

namespace content::front_end_parts {

using namespace game::ui_kit;
using game::window_behaviour;
using game::start_screen_behaviour;
using game::press_behaviour;
using game::gameover_behaviour;
using game::record_flash_behaviour;
using engine::handle_of;
using game::button_controller;

namespace {

// Builds one card and files its parts in the controller's arrays. Roles count from 1 and the
// arrays from 0, so role must be 1 to 4: role 3 fills index 2.
void build_card(engine::scene_object& screen_obj, button_controller& c, int role) {
    const auto i = std::size_t(role - 1);
    const game::hero& hero = game::hero_of(role);
    // Spreads the four cards evenly about the centre: -420, -140, 140 and 420. At a width of 240
    // and a step of 280, neighbours are 40 apart. A fifth card would need a new start value to
    // stay centred.
    const float x = -420 + 280 * float(i);
    auto& slot = screen_obj.add_child("slot" + std::to_string(role));
    slot.add_component<engine::ui_rect>().place({0.5f, 0.5f}, {x, 30}, {240, 340});
    slot.set_position({x / 100, 0, 0});  // the slot's world x, which the highlight follows
    c._Select_role_transform[i] = slot.self();

    auto& card = slot.add_child("Mask" + std::to_string(role));
    card.add_component<engine::ui_rect>().stretch();
    frame(card, "role_slot");
    auto self = c.self_as<button_controller>();
    auto& b = card.add_component<engine::button>();
    // Press, release and click are reported separately, so the card can react to the finger before
    // a choice is made. The listeners outlive this function, hence the copies of the handle and
    // the role instead of references.
    b.on_press.add_persistent_listener([self, role] {
        if (auto* bc = self.get()) bc->button_player_down(role);
    });
    b.on_release.add_persistent_listener([self, role] {
        if (auto* bc = self.get()) bc->button_player_up(role);
    });
    b.on_click.add_persistent_listener([self, role] {
        button_controller* bc = self.get();
        if (!bc) return;
        switch (role) {
            case 1: bc->Select_role_1(); break;
            case 2: bc->Select_role_2(); break;
            case 3: bc->Select_role_3(); break;
            default: bc->Select_role_4(); break;
        }
    });
    auto& graph = card.add_component<engine::state_graph>(press_behaviour());
    // The controller keeps these as four separate members, so a table of pointers lets the index
    // pick one. Its order must match the role numbers.
    button_controller::graph_ref* graphs[] = {&c._1, &c._2, &c._3, &c._4};
    *graphs[i] = handle_of(&graph);

    auto& portrait =
        picture(card, "portrait", "portrait_" + std::string(hero.looks), {0.5f, 1}, {0, -34}, {168, 168});
    portrait.preserve_aspect = true;
    label(card, "name", std::string(hero.name), 32, {0.5f, 1}, {0, -200}, {220, 40}, colours::text);
    label(card, "line", std::string(hero.line), 17, {0.5f, 1}, {0, -232}, {228, 24}, colours::dim_text);

    // The locked and bought markers cover the same card and use the same strip at its bottom, so
    // just one of them should be active at a time. The card starts as locked, and the price "0"
    // stands until the controller writes the real one.
    auto& locked = card.add_child("locked");
    locked.add_component<engine::ui_rect>().stretch();
    picture(locked, "lock", "icon_lock", {1, 1}, {-30, -30}, {44, 44});
    picture(locked, "coin", "icon_gold", {0.5f, 0}, {-50, 30}, {40, 40});
    auto& price = label(locked, "price", "0", 34, {0.5f, 0}, {30, 28}, {120, 44}, colours::gold, -1);
    c._player_price_display[i] = handle_of(&price);
    c._select_role_goumai[i] = locked.self();

    auto& bought = card.add_child("bought");
    bought.add_component<engine::ui_rect>().stretch();
    picture(bought, "check", "icon_check", {0.5f, 0}, {-62, 30}, {40, 40});
    label(bought, "ready", "READY", 30, {0.5f, 0}, {18, 28}, {140, 44}, colours::dim_text);
    c._select_role_goumaiwanbi[i] = bought.self();
    bought.set_active(false);

    // There is a single highlight for all four cards, made with the first and moved by the
    // controller. Made per card, each would overwrite the last handle.
    if (role == 1) {
        auto& glow = card.add_child("highlight");
        auto& r = glow.add_component<engine::ui_rect>();
        r.stretch();
        // Grows the frame by 28 in all, 14 beyond each edge of the card: 240 by 340 becomes 268 by
        // 368.
        r.size_delta = {28, 28};
        auto& look = glow.add_component<engine::ui_image>("ui_highlight");
        // The highlight covers the whole card, so it must let presses through to the button
        // beneath.
        look.raycast_target = false;
        look.slice = 9;  // the ring and its halo
        look.slice_scale = 3;
        c._Gaoliang_transform = glow.self();
    }
}

// Builds the question with its two answers and leaves it switched off. The question text is empty
// here and is reached through its handle.
void build_prompt(engine::scene_object& screen_obj, button_controller& c) {
    auto& prompt = screen(screen_obj, "prompt_box", true);
    auto& w = prompt.add_child("window");
    w.add_component<engine::ui_rect>().place({0.5f, 0.5f}, {0, 0}, {1000, 340});
    frame(w, "ui_panel");
    auto& question = label(w, "question", "", 27, {0.5f, 1}, {0, -70}, {940, 60});
    c._buy_player_prompt = handle_of(&question);
    auto self = c.self_as<button_controller>();
    // YES gets no action here, unlike NO; the controller receives the button's handle so that the
    // action can be attached for the purchase at hand.
    auto& yes = push_button(w, "yes", "confirm_gold", "YES", {0.5f, 0}, {-150, 80}, {240, 84}, {});
    c._pop_yes = handle_of(&yes);
    yes.object().find_child("label")->get_component<engine::ui_rect>()->anchored_position.x += 24;  // past the mark
    c.Queren_Image = handle_of(yes.object().get_component<engine::ui_image>());
    auto& no = push_button(w, "no", "ui_button", "NO", {0.5f, 0}, {150, 80}, {240, 84},
                           calls(c, &button_controller::close_popbox));
    // Back closes the prompt just as NO does, so neither way out confirms a purchase.
    focus_screen(prompt, 10, &no, calls(c, &button_controller::close_popbox));
    // Two looks for the YES button's image, one for a video and one for gold. It is made with the
    // gold one.
    c.JiXu_Sprite = "confirm_advert";
    c.JiXu_Sprite1 = "confirm_gold";
    prompt.set_active(false);
    c._prompt_box = prompt.self();
}

}  // namespace

// The prompt is built last, as a child of this screen, so it is drawn over the cards and buttons
// and disappears with the screen.
void build_roles(engine::scene_object& canvas, button_controller& c) {
    auto& roles = screen(canvas, "selectrole", true);
    label(roles, "title", "CHOOSE YOUR HERO", 52, {0.5f, 1}, {0, -70}, {900, 70}, colours::title);
    for (int role = 1; role <= 4; ++role) build_card(roles, c, role);
    auto self = c.self_as<button_controller>();
    auto& start = push_button(roles, "start", "ui_button", "START", {0.5f, 0}, {0, 90}, {320, 100},
                              calls(c, &button_controller::Select_role_start), 44);
    // Back and the corner arrow share one action. The prompt passes 10 where this screen passes 0,
    // as it opens on top of it.
    focus_screen(roles, 0, &start, calls(c, &button_controller::Select_close));
    icon_button(roles, "back", "icon_back", {0, 0}, {90, 90}, 100, calls(c, &button_controller::Select_close));
    build_prompt(roles, c);
    roles.set_active(false);
    c._selectrole = roles.self();
}

}  // namespace content::front_end_parts
