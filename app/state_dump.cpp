#include "app/state_dump.hpp"

#include <cstdio>
#include <map>
#include <sstream>

#include "blocks/cube.hpp"
#include "director/game_controller.hpp"
#include "frontend/button_controller.hpp"
#include "frontend/ui_controller.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/store/settings_store.hpp"
#include "player/player_move.hpp"
#include "progress/data_controller.hpp"

namespace app {

namespace {
std::string number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}
}  // namespace

std::string dump_state_json(engine::scene& s) {
    std::ostringstream j;
    const auto& c = s.clock();
    j << "{\n";
    j << "  \"tick\": " << c.tick << ",\n";
    j << "  \"time\": " << number(c.time) << ",\n";
    j << "  \"time_scale\": " << number(c.time_scale) << ",\n";
    j << "  \"objects\": " << s.object_count() << ",\n";

    auto* game = s.find("Game");
    auto* director = game ? game->get_component<game::game_controller>() : nullptr;
    if (director) {
        j << "  \"mode\": \"" << game::mode_name(director->game_mode) << "\",\n";
    } else {
        j << "  \"mode\": null,\n";
    }
    auto* keeper = s.find("data_controller");
    auto* progress = keeper ? keeper->get_component<game::data_controller>() : nullptr;
    j << "  \"score\": " << (progress ? progress->score : 0) << ",\n";
    j << "  \"money\": " << (progress ? progress->money : 0) << ",\n";
    j << "  \"best_score\": " << engine::settings().get_int("score_max", 0) << ",\n";

    std::map<std::string, int> blocks;
    for (int k = 0; k < 8; ++k) blocks[game::cube_id_name(game::Cube_ID(k))] = 0;
    int total = 0;
    for (auto* o : s.all_objects()) {
        auto* b = o->get_component<game::cube>();
        if (!b || b->dead() || !o->active_in_scene()) continue;
        ++blocks[game::cube_id_name(b->cube_ID)];
        ++total;
    }
    j << "  \"blocks\": {";
    bool first = true;
    for (auto& [name, n] : blocks) {
        j << (first ? "" : ", ") << "\"" << name << "\": " << n;
        first = false;
    }
    j << ", \"total\": " << total << "},\n";
    j << "  \"coins\": " << s.find_all_with_tag("gold").size() << ",\n";
    j << "  \"props\": " << s.find_all_with_tag("prop").size() << ",\n";

    auto* front_obj = s.find("game_controller");
    auto* front = front_obj ? front_obj->get_component<game::button_controller>() : nullptr;
    auto* fades = front_obj ? front_obj->get_component<game::UI_controller>() : nullptr;
    if (front) {
        j << "  \"front_end\": {\"screen\": \"" << front->screen() << "\", \"player_selective\": " << front->player_selective
          << ", \"unlocked\": [";
        bool first_role = true;
        for (int role = 1; role <= 4; ++role)
            if (progress && std::size_t(role - 1) < progress->players.size() && progress->players[std::size_t(role - 1)] != 0) {
                j << (first_role ? "" : ", ") << role;
                first_role = false;
            }
        j << "], \"ADTimer\": " << front->ADTimer << ", \"is_play_animator\": " << (fades ? fades->is_play_animator : 0)
          << "},\n";
    } else {
        j << "  \"front_end\": null,\n";
    }

    auto* player = s.find("player");
    auto* mover = player ? player->get_component<game::player_move>() : nullptr;
    if (mover) {
        const auto p = player->position();
        j << "  \"player\": {\"role\": " << int(mover->Player_ID) + 1 << ", \"alive\": " << (mover->is_live ? "true" : "false")
          << ", \"health\": " << mover->life_time << ", \"x\": " << number(p.x) << ", \"y\": " << number(p.y)
          << ", \"god\": " << (mover->GOD_bool ? "true" : "false") << ", \"move_speed\": " << number(mover->move_speed)
          << ", \"leap_size\": " << number(mover->leap_size) << ", \"gravity_size\": " << number(mover->gravity_size)
          << ", \"arms_power\": " << number(mover->arms_power) << "}\n";
    } else {
        j << "  \"player\": null\n";
    }
    j << "}\n";
    return j.str();
}

}  // namespace app
