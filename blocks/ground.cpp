/*
 * Decides when touching iron or the floor kills the character. Each touch callback filters the
 * collider through character_of and leaves early without a player_move. A player3 with god_num 1
 * spends it on the entering touch, and GOD_bool is then read to choose between sparing and Die.
 * Separately, a sensor's collider is switched to match its block's.
 */
#include "blocks/ground.hpp"

#include "player/playfield.hpp"
#include "engine/core/scene_object.hpp"
#include "player/player_move.hpp"

namespace game {

namespace {
player_move* character_of(engine::collider& c) {
    if (c.object().layer() != playfield::layer::character) return nullptr;
    return c.object().get_component<player_move>();
}

/// Keeps the horizontal speed, stops the vertical one and pushes up.
void throw_up(player_move& p) {
    auto* body = p.object().get_component<engine::rigid_body>();
    if (!body) return;
    // Clearing the vertical speed first keeps a fast fall from swallowing the push of 300.
    body->set_velocity({body->velocity().x, 0});
    body->add_force({0, 300});
}
}  // namespace

void iron_Trigger::on_trigger_enter(engine::collider& other) {
    player_move* p = character_of(other);
    if (!p) return;
    if (p->Player_ID == player_ID::player3 && p->god_num == 1) {
        p->god_num = 2;
        p->open_GOD();
    }
    // Read after open_GOD, so a change that call makes to GOD_bool counts for this same touch.
    if (!p->GOD_bool) p->Die();
}

void iron_Trigger::on_collision_stay(const engine::collision& c) {
    player_move* p = character_of(*c.other);
    if (!p || p->GOD_bool) return;
    throw_up(*p);
    p->Die();
}

void iron_sensor::follow() {
    auto* own = object().get_component<engine::box_collider>();
    auto* parent = object().parent();
    auto* block = parent ? parent->get_component<engine::box_collider>() : nullptr;
    if (!own || !block) return;
    const bool on = block->enabled() && !block->is_trigger();
    if (own->enabled() != on) own->set_enabled(on);
}

void plane_trigger::on_collision_enter(const engine::collision& c) {
    player_move* p = character_of(*c.other);
    if (!p) return;
    if (p->Player_ID == player_ID::player3 && p->god_num == 1) {
        p->god_num = 2;
        p->open_GOD_player3();
    }
    if (p->GOD_bool) return;
    throw_up(*p);
    p->Die();
}

void plane_trigger::on_collision_stay(const engine::collision& c) {
    player_move* p = character_of(*c.other);
    if (!p || p->GOD_bool) return;
    throw_up(*p);
    p->Die();
}

}  // namespace game
