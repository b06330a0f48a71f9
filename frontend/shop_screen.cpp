#include "frontend/shop_screen.hpp"

#include <string>

#include "frontend/button_controller.hpp"
#include "frontend/screen_graphs.hpp"
#include "frontend/ui_kit.hpp"
#include "progress/data_controller.hpp"
#include "engine/render/palette.hpp"

namespace game {

using namespace ui_kit;
using engine::handle_of;

namespace {
/// The gold packs, left to right: what each grants and how it looks.
struct gold_pack {
    int gold;
    const char* sprite;
    float x;  // canvas units from the window's middle
};
constexpr gold_pack packs[] = {{500, "pack_500", -330}, {1000, "pack_1000", 0}, {3000, "pack_3000", 330}};
}  // namespace

void shop_screen::build(engine::scene_object& canvas) {
    button_controller& c = c_;
    auto& shop = screen(canvas, "shop", true);
    auto& w = shop.add_child("window");
    w.add_component<engine::ui_rect>().place({0.5f, 0.5f}, {0, 0}, {1040, 540});
    frame(w, "ui_panel");
    label(w, "title", "GOLD SHOP", 44, {0.5f, 1}, {0, -50}, {1000, 60}, palette::title);
    w.get_component<engine::ui_rect>()->anchored_position = {0, -30};  // clear of the gold panel
    // Each pack's card and its buttons' entry points, in the packs' order.
    struct entry {
        void (button_controller::*down)();
        void (button_controller::*up)();
        void (button_controller::*buy)();
        shop_screen::graph_ref shop_screen::*graph;
    };
    const entry entries[] = {
        {&button_controller::buy_1_down, &button_controller::buy_1_top, &button_controller::buy_1,
         &shop_screen::_buy_1},
        {&button_controller::buy_2_down, &button_controller::buy_2_top, &button_controller::buy_2,
         &shop_screen::_buy_2},
        {&button_controller::buy_3_down, &button_controller::buy_3_top, &button_controller::buy_3,
         &shop_screen::_buy_3},
    };
    for (std::size_t i = 0; i < std::size(packs); ++i) {
        const gold_pack& p = packs[i];
        const entry& e = entries[i];
        auto& card = w.add_child("pack" + std::to_string(i + 1));
        card.add_component<engine::ui_rect>().place({0.5f, 0.5f}, {p.x, -26}, {290, 380});
        frame(card, "role_slot").raycast_target = false;
        auto& graph = card.add_component<engine::state_graph>(press_behaviour());
        this->*(e.graph) = handle_of(&graph);
        auto& pic = picture(card, "picture", p.sprite, {0.5f, 1}, {0, -34}, {176, 176});
        pic.preserve_aspect = true;
        label(card, "amount", std::to_string(p.gold) + " gold", 36, {0.5f, 1}, {0, -222}, {260, 50}, palette::gold);
        auto& get = push_button(card, "get", "ui_button", "GET", {0.5f, 0}, {0, 24}, {200, 88}, calls(c, e.buy));
        get.on_press.add_persistent_listener(calls(c, e.down));
        get.on_release.add_persistent_listener(calls(c, e.up));
    }
    icon_button(w, "close", "icon_close", {1, 1}, {-20, -20}, 84, calls(c, &button_controller::shop_close));
    focus_screen(shop, 0, nullptr, calls(c, &button_controller::shop_close));
    shop.set_active(false);
    _shop = shop.self();
}

// Every pack is saved at the moment of the press (the count-up itself does not save), so that
// leaving the game during or soon after the count loses none of it.
void shop_screen::buy(int pack) {
    if (pack < 1 || pack > int(std::size(packs))) return;
    const int gold = packs[pack - 1].gold;
    c_.pop_up("get " + std::to_string(gold) + " gold");
    if (auto* d = c_._data_controller.get()) {
        d->add_money(gold, true);
        d->save_counted_money();
    }
}

void shop_screen::press(int pack, bool down) {
    c_.play(c_._audio_button);
    const graph_ref* graphs[] = {&_buy_1, &_buy_2, &_buy_3};
    if (pack >= 1 && pack <= 3)
        if (auto* g = graphs[pack - 1]->get()) g->send(down ? "down" : "up");
}

}  // namespace game
