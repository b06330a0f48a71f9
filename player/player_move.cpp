#include "player/player_move.hpp"

#include "director/game_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "progress/data_controller.hpp"
#include "progress/object_pool.hpp"

namespace game {

void player_move::set_data_controller(data_controller* d) { _data_controller = engine::handle_of(d); }
void player_move::set_object_pool(object_pool* p) { _object_pool = engine::handle_of(p); }

void player_move::send_RemoveBlood() { lose(2); }
void player_move::send_RemoveBlood(int life) { lose(life); }

void player_move::lose(int amount) {
    if (!is_live || GOD_bool) return;
    life_time -= amount;
    if (life_time <= 0) {
        life_time = 0;
        Die();
    }
}

void player_move::Die() {
    if (GOD_bool || !is_live) return;
    is_live = false;
    life_time = 0;
    engine::log::line("player died");
    // Until the game-over screen exists, the match simply stops.
    if (auto* game = owner_scene().find("Game"))
        if (auto* director = game->get_component<game_controller>()) {
            director->Scene_stop();
            director->set_enabled(false);
        }
    object().destroy();
}

}  // namespace game
