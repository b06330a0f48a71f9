/*
 * Holds the caption texts for the heroes and keeps three labels in step with the hero picked on
 * the roles screen. The labels are built once, empty, and a component on their parent object then
 * asks the given function for the role in its update and rewrites them when the answer changes.
 */
#include "content/feel/hero_lines.hpp"

#include <string>

#include "content/ui_kit.hpp"

namespace content::feel {

namespace {

constexpr hero_line heroes[] = {
    {1, "Runs steady", "Fires bolts", "An all-rounder: no skill to learn"},
    {2, "Runs fastest", "Throws stars", "Skill: jumps again in mid-air"},
    {3, "Runs fast", "Punches, and smashes falling blocks", "Skill: the floor spares him once"},
    {4, "Runs steady and glides", "Fires strong orbs", "Skill: blinks ahead (K)"},
};

}  // namespace

const hero_line& hero_line_of(int role) {
    for (const auto& h : heroes)
        if (h.role == role) return h;
    // An unknown role falls back to the first row, so the returned reference is always valid.
    return heroes[0];
}

namespace {

// Keeps the caption on the chosen hero.
class hero_caption : public engine::component {
public:
    int (*chosen)(const engine::scene_object&) = nullptr;
    engine::handle<engine::ui_text> rows[3];
    // Matches no role in the table, so the first update with a real role fills the empty labels.
    int shown = 0;
    void update() override {
        // The caption's object is a direct child of the roles screen, and `chosen` expects that
        // screen; putting another object between them would pass it the wrong one.
        const auto* screen = object().parent();
        if (!chosen || !screen) return;
        const int role = chosen(*screen);
        if (role == shown) return;
        shown = role;
        const auto& h = hero_line_of(role);
        const std::string_view texts[] = {h.moves, h.strikes, h.skill};
        for (int i = 0; i < 3; ++i)
            if (auto* t = rows[i].get()) t->set_text(std::string(texts[i]));
    }
};

}  // namespace

void add_hero_line(engine::scene_object& roles_screen, int (*chosen)(const engine::scene_object&)) {
    auto& obj = roles_screen.add_child("hero_line");
    obj.add_component<engine::ui_rect>().stretch();
    auto& caption = obj.add_component<hero_caption>();
    caption.chosen = chosen;
    // Beside the start button, on the right: how it moves, how it strikes, and its skill in gold.
    for (int i = 0; i < 3; ++i) {
        // Rows sit 28 units apart, at heights 124, 96 and 68.
        auto& t = ui_kit::label(obj, "row" + std::to_string(i), "", 21, {0.5f, 0}, {400, 124 - 28 * float(i)},
                                {420, 28}, i == 2 ? ui_kit::colours::gold : ui_kit::colours::text, -1);
        caption.rows[i] = engine::handle_of(&t);
    }
}

}  // namespace content::feel
