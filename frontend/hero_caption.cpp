#include "frontend/hero_caption.hpp"

#include <string>

#include "frontend/ui_kit.hpp"
#include "engine/input/input_state.hpp"
#include "engine/render/palette.hpp"
#include "player/control_scheme.hpp"
#include "player/roster.hpp"

namespace game {

namespace {

// Keeps the caption beside START on the hero START plays: the one chosen (a card pressed or
// focused, a purchase or an unlock, changes it only when they change the choice).
class hero_caption : public engine::component {
public:
    int (*chosen)(const engine::scene_object&) = nullptr;
    engine::handle<engine::ui_text> rows[4];  // the name, then the three rows
    int shown = 0;
    std::string shown_hint = "-";
    void update() override {
        const auto* screen = object().parent();
        if (!chosen || !screen) return;
        const int role = chosen(*screen);
        const hero& h = hero_of(role);
        // The skill's key as it is bound; none on a touch screen (the skill has its button there).
        const std::string hint = h.blinks ? skill_key() : std::string();
        if (role == shown && hint == shown_hint) return;
        shown = role;
        shown_hint = hint;
        const std::string texts[] = {std::string(h.name), std::string(h.moves), std::string(h.strikes),
                                     std::string(h.skill) + (hint.empty() ? "" : " (" + hint + ")")};
        for (int i = 0; i < 4; ++i)
            if (auto* t = rows[i].get()) t->set_text(texts[i]);
    }
    static std::string skill_key() {
        if (engine::input().touch_seen()) return {};
        const auto& keys = controls().keys(action::blink);
        return keys.empty() ? std::string() : key_label(keys.front());
    }
};

}  // namespace

void add_hero_caption(engine::scene_object& roles_screen, int (*chosen)(const engine::scene_object&)) {
    auto& obj = roles_screen.add_child("hero_line");
    obj.add_component<engine::ui_rect>().stretch();
    auto& caption = obj.add_component<hero_caption>();
    caption.chosen = chosen;
    // Beside the start button, on the right: how it moves, how it strikes, and its skill in gold.
    for (int i = 0; i < 4; ++i) {
        const engine::color c = i == 0 ? palette::title : i == 3 ? palette::gold : palette::text;
        auto& t = ui_kit::label(obj, i == 0 ? std::string("name") : "row" + std::to_string(i - 1), "", i == 0 ? 26 : 24,
                                {0.5f, 0}, {392, 156 - 30 * float(i)}, {444, 30}, c, -1);
        caption.rows[i] = engine::handle_of(&t);
    }
}

}  // namespace game
