#pragma once
// The daily challenge on the start screen: DAILY beside PLAY, with today's best under it, leads
// to the hero screen marked with the day; its START plays that day's match. Leaving the hero
// screen, or PLAY, makes the next match an ordinary one again.
#include <optional>

#include "engine/core/handle.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_text.hpp"
#include "records/daily.hpp"

namespace game {

class button_controller;

class daily_screen {
public:
    using object_ref = engine::handle<engine::scene_object>;

    explicit daily_screen(button_controller& owner) : c_(owner) {}

    /// The day the hero screen's START plays; nothing for an ordinary match.
    std::optional<daily_date> pending;

    object_ref _daily;  // the start screen's button
    engine::handle<engine::ui_text> _daily_best;  // today's best, under its name
    object_ref _hero_mark;  // the day, on the hero screen
    object_ref _match_mark;  // the day, on the HUD of a daily's match

    /// DAILY on the start screen and the day's marks on the hero screen and the HUD (all built
    /// before).
    void build(engine::scene_object& start_buttons, engine::scene_object& heroes, engine::scene_object& hud);
    /// DAILY pressed: the hero screen, for today's match (or `date`'s).
    void open(const daily_date& date);
    /// The text under DAILY for a best daily of `score` today (0: not played yet).
    static std::string best_line(int score);

private:
    button_controller& c_;
};

}  // namespace game
