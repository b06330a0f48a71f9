#include "frontend/daily_screen.hpp"

#include <string>

#include "frontend/button_controller.hpp"
#include "frontend/ui_kit.hpp"
#include "records/records.hpp"
#include "engine/render/palette.hpp"

namespace game {

using namespace ui_kit;
using engine::handle_of;

namespace {

// Keeps today's best under DAILY and the day's mark on the hero screen as they are.
class daily_view : public engine::component {
public:
    engine::handle<button_controller> owner;
    // What the texts show now: they are written again only when these change (no text is made
    // on a tick that changes nothing).
    int shown_best = -1;
    long shown_pending = -1, shown_match = -1;
    void update() override {
        button_controller* c = owner.get();
        if (!c) return;
        daily_screen* screen = &c->daily;
        if (auto* t = screen->_daily_best.get()) {
            const auto& best = records().daily_best(daily_date::today());
            const int score = best ? best->score : 0;
            if (score != shown_best) t->set_text(daily_screen::best_line(shown_best = score));
        }
        if (auto* mark = screen->_hero_mark.get()) {
            const bool show = screen->pending.has_value();
            if (mark->active_self() != show) mark->set_active(show);
            if (auto* t = mark->get_component<engine::ui_text>();
                show && t && screen->pending->days_since_epoch() != shown_pending) {
                shown_pending = screen->pending->days_since_epoch();
                t->set_text("DAILY CHALLENGE " + screen->pending->text());
            }
        }
        if (auto* mark = screen->_match_mark.get()) {
            const auto day = records().match_daily();
            if (mark->active_self() != day.has_value()) mark->set_active(day.has_value());
            if (auto* t = mark->get_component<engine::ui_text>(); day && t && day->days_since_epoch() != shown_match) {
                shown_match = day->days_since_epoch();
                t->set_text("DAILY " + day->text());
            }
        }
    }
};

}  // namespace

std::string daily_screen::best_line(int score) {
    return score > 0 ? "TODAY " + std::to_string(score) : "NOT PLAYED TODAY";
}

void daily_screen::build(engine::scene_object& start_buttons, engine::scene_object& heroes, engine::scene_object& hud) {
    button_controller& c = c_;
    auto& daily = push_button(start_buttons, "daily", "ui_button", "DAILY", {0.5f, 0.5f}, {-330, -40}, {240, 120},
                              calls(c, &button_controller::start_daily), 40);
    daily.object().find_child("label")->get_component<engine::ui_rect>()->anchored_position.y += 16;
    _daily_best =
        handle_of(&label(daily.object(), "best", best_line(0), 24, {0.5f, 0.5f}, {0, -30}, {228, 32}, palette::gold));
    _daily = daily.object().self();

    auto& mark = label(heroes, "daily", "", 30, {0.5f, 1}, {0, -126}, {900, 40}, palette::gold);
    mark.object().set_active(false);
    _hero_mark = mark.object().self();
    // Under the score, while a daily is played.
    auto& in_match = label(hud, "daily", "", 24, {0.5f, 1}, {0, -96}, {400, 32}, palette::gold);
    in_match.object().set_active(false);
    _match_mark = in_match.object().self();
    // On the canvas, which always runs: the marks follow the match and the menus alike.
    if (auto* canvas = c._canvas.get()) canvas->add_component<daily_view>().owner = c.self_as<button_controller>();
}

void daily_screen::open(const daily_date& date) { pending = date; }

}  // namespace game
