/*
 * Switches quit off and sets the other two buttons' x offsets to -120 and 120, leaving y alone;
 * one without a ui_rect stays put.
 */
#include "frontend/web_page_menus.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_rect.hpp"

namespace game {

void web_page_start_row(engine::button& shop, engine::button& info, engine::button& quit) {
    quit.object().set_active(false);
    auto move_x = [](engine::button& b, float x) {
        if (auto* r = b.object().get_component<engine::ui_rect>()) r->anchored_position.x = x;
    };
    move_x(shop, -120);
    move_x(info, 120);
}

}  // namespace game
