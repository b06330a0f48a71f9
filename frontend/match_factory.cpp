/*
 * Makes a match by restarting the physics, cloning the match prefab with the character under it,
 * and wiring the mover, the director, the progress keeper and the health bar together; the
 * returned director is null where the prefab has no game_controller.
 */
#include "frontend/match_factory.hpp"

#include "director/game_controller.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/world.hpp"
#include "player/life_time.hpp"
#include "player/player_move.hpp"
#include "player/roster.hpp"
#include "progress/data_controller.hpp"
#include "progress/object_pool.hpp"

namespace game {

match_parts create_match(engine::scene& s, const engine::prefab& match, const engine::prefab& character,
                         data_controller* progress, engine::scene_object* hud, std::function<void()> lost) {
    // A match plays the same whatever was played before it in this run (its recording replays).
    s.physics().restart();
    match_parts m;
    m.game = &s.instantiate(match, {0, 0, 0}, engine::quat::identity());
    m.game->set_name("Game");
    m.player = &s.instantiate(character, {0, 3, 0}, engine::quat::identity(), m.game);
    m.player->set_name("player");
    // A character without player_move still gets its match, but then `lost` is dropped and nothing
    // reports the death.
    auto* mover = m.player->get_component<player_move>();
    if (mover) {
        mover->set_data_controller(progress);
        mover->on_death = std::move(lost);
    }
    m.director = m.game->get_component<game_controller>();
    if (m.director) {
        m.director->set_player(m.player);
        m.director->set_data_controller(progress);
    }
    if (mover) {
        const hero_base& b = base_values;  // the hero's own factors follow in its first frame
        mover->player_flush(b.move, b.leap, b.gravity, b.attack, b.ballistic, b.power);
        // The pool is taken from the match just cloned, so the mover is not left with one from an
        // earlier match.
        mover->set_object_pool(m.game->get_component<object_pool>());
    }
    if (hud)
        if (auto* bar = hud->get_component_in_children<Life_time>()) bar->init();
    if (progress) progress->add_score(0, false, false);
    return m;
}

}  // namespace game
