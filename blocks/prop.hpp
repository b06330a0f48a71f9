#pragma once
// Power-up props: they drift in their box for 15 s, fade for 3 s, and give their effect to the
// character that touches them.
#include <string>

#include "player/prop_id.hpp"
#include "engine/core/component.hpp"
#include "engine/core/scene.hpp"
#include "engine/graph/state_graph.hpp"
#include "engine/physics/world.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace game {

class player_move;

class Prop : public engine::component {
public:
    std::string _audio_prop_add;  // the four upgrades
    std::string _audio_prop_mode;  // the hat
    engine::handle<engine::state_graph> _FSM;
    engine::handle<engine::sprite_renderer> _sprite;
    const engine::prefab* _smoke = nullptr;
    Prop_ID prop_ID = Prop_ID::hat;
    float life_time = 15;
    bool live = false;

    /// Takes the prop away at once with a puff.
    void stop();
    /// Starts the 3 s fade.
    void Die();
    /// Chooses the next heading from the state graph's position, box and speeds.
    void Judge();

    void awake() override;
    void start() override;
    void update() override;
    void on_trigger_enter(engine::collider& other) override;

private:
    void self_init();
    void creat_smoke();
    void prop_hit(player_move& p);
    void prop_blue(player_move& p);
    void prop_orange(player_move& p);
    void prop_purple(player_move& p);
    void prop_green(player_move& p);
    void play(const std::string& clip);
    engine::sequence die(float time);
};

}  // namespace game
