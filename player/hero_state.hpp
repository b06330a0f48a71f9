#pragma once
// More parts of the hero (player_move): what it is made with, and the state its movement and its
// arms work on (player/hero_motion.hpp, player/hero_attacks.hpp).
#include <string>
#include <vector>

#include "engine/core/component.hpp"

namespace engine {
struct prefab;
class scene_object;
}  // namespace engine

namespace game {

/// What the hero is made with, set on its template: its sounds, its touch pad and its shots.
struct hero_template {
    std::string _audio_player_leap;
    std::string _audio_player1_attack, _audio_player2_attack, _audio_player3_attack, _audio_player4_attack;
    std::string _audio_player_hrut;
    std::string _audio_player_die;
    std::string _audio_player_attacked;
    std::string _audio_player4_skill;
    const engine::prefab* _finger_pad = nullptr;
    const engine::prefab* _player1_arms = nullptr;
    const engine::prefab* _player2_arms = nullptr;
    const engine::prefab* _player4_arms = nullptr;
};

/// Where the hero's movement stands: running, in a jump (and its second), in a blink.
struct hero_pace {
    bool is_move = false;
    bool is_leap = false;
    bool Even_jump = false;
    float player4_leap_time = 0.5f;
    bool is_blink = false;
    float blink_time = 0.4f;
    float move_speed_copy = 0;
};

/// Where the hero's arms stand: in a strike, resting after one.
struct hero_swing {
    bool is_attack = false;
    bool attack_time = false;
    float attack_speed = 0;
};

/// The shots the hero fired, kept to be fired again, and the last one.
struct hero_quiver {
    engine::handle<engine::scene_object> arms;
    std::vector<engine::handle<engine::scene_object>> Poll_object_arms;
};

}  // namespace game
