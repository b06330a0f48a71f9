#include "frontend/hero_caption.hpp"

#include <string>

#include "frontend/ui_kit.hpp"
#include "engine/ui/focus.hpp"
#include "player/roster.hpp"

namespace game {

namespace {

engine::button* card(const engine::scene_object& screen, int role) {
    const std::string n = std::to_string(role);
    const auto* o = screen.find_child("slot" + n + "/Mask" + n);
    return o ? o->get_component<engine::button>() : nullptr;
}

// Keeps the caption on the hero looked at.
class hero_caption : public engine::component {
public:
    int (*chosen)(const engine::scene_object&) = nullptr;
    engine::handle<engine::ui_text> rows[4];  // the name, then the three rows
    int shown = 0;
    int looked_at = 0;  // the card last touched or focused, locked or not
    void on_enable() override { looked_at = 0; }
    void update() override {
        const auto* screen = object().parent();
        if (!chosen || !screen) return;
        for (int r = 1; r <= 4; ++r)
            if (auto* b = card(*screen, r); b && engine::shown_focus() == b) looked_at = r;
        const int role = looked_at ? looked_at : chosen(*screen);
        if (role == shown) return;
        shown = role;
        const hero& h = hero_of(role);
        const std::string_view texts[] = {h.name, h.moves, h.strikes, h.skill};
        for (int i = 0; i < 4; ++i)
            if (auto* t = rows[i].get()) t->set_text(std::string(texts[i]));
    }
};

}  // namespace

void add_hero_caption(engine::scene_object& roles_screen, int (*chosen)(const engine::scene_object&)) {
    auto& obj = roles_screen.add_child("hero_line");
    obj.add_component<engine::ui_rect>().stretch();
    auto& caption = obj.add_component<hero_caption>();
    caption.chosen = chosen;
    // A touch on a card, locked or not, tells about its hero.
    for (int r = 1; r <= 4; ++r)
        if (auto* b = card(roles_screen, r))
            b->on_press.add_persistent_listener([c = engine::handle_of(&caption), r] {
                if (auto* h = c.get()) h->looked_at = r;
            });
    // Beside the start button, on the right: how it moves, how it strikes, and its skill in gold.
    for (int i = 0; i < 4; ++i) {
        const engine::color c = i == 0 ? ui_kit::colours::title : i == 3 ? ui_kit::colours::gold : ui_kit::colours::text;
        auto& t = ui_kit::label(obj, i == 0 ? std::string("name") : "row" + std::to_string(i - 1), "", i == 0 ? 26 : 24,
                                {0.5f, 0}, {392, 156 - 30 * float(i)}, {444, 30}, c, -1);
        caption.rows[i] = engine::handle_of(&t);
    }
}

}  // namespace game
