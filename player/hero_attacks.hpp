#pragma once
// The hero's arms: its strikes and shots, their rest between, and the pop-ups over its head that
// tell what they scored and what it picked up.
#include <string>

#include "player/prop_id.hpp"

namespace engine {
struct prefab;
class scene_object;
}  // namespace engine

namespace game {

class player_move;

/// The work behind player_move's attacks; the hero keeps the shots it fired for reuse.
class hero_attacks {
public:
    static void attack(player_move& me);
    /// The rest between two attacks, one frame on.
    static void cool_down(player_move& me, float dt);
    static void score_show(player_move& me, int count);
    static void prop_show(player_move& me, const std::string& text, Prop_ID prop_ID);

private:
    static void shoot(player_move& me, const engine::prefab* tmpl, const std::string& sound, float dy);
    static void strike_ahead(player_move& me);
    static engine::scene_object* take_popup(player_move& me);
};

}  // namespace game
