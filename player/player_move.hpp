#pragma once
// The character: health and the calls the blocks and the director make on it.
#include "engine/core/component.hpp"
#include "engine/core/scene.hpp"

namespace game {

class data_controller;
class object_pool;

enum class player_ID { player1 = 0, player2 = 1, player3 = 2, player4 = 3 };

class player_move : public engine::component {
public:
    player_ID Player_ID = player_ID::player1;
    int life_time = 10;
    int life_time_imit = 10;
    bool is_live = true;
    bool GOD_bool = false;

    engine::handle<data_controller> _data_controller;
    engine::handle<object_pool> _object_pool;

    void set_data_controller(data_controller* d);
    void set_object_pool(object_pool* p);

    /// Loses 2 health points (a blocked spawn).
    void send_RemoveBlood();
    /// Loses `life` health points (a block landing on the character).
    void send_RemoveBlood(int life);
    /// Dies unless invulnerable.
    void Die();
    /// Base × count × (count / 10).
    float Sorce(float Base, float count) const { return Base * count * (count / 10); }

private:
    void lose(int amount);
};

}  // namespace game
