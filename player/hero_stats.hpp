#pragma once
// Parts of the hero (player_move): its stats, raised by power-ups, and its health's state. The
// component keeps the operations the rest of the game calls (its movement, its health, its
// attacks); these hold what they work on and the work that needs nothing but them.
#include <functional>
#include <string>

namespace game {

/// How fast the hero runs, how high it jumps and how fast it falls, how hard and how often it
/// strikes and how fast its shots fly.
struct hero_stats {
    float move_speed = 3;
    float leap_size = 700;
    float gravity_size = 4;
    float arms_power = 1;
    float ballistic_speed = 20;
    float Attack_speed = 0.2f;

    /// The power-ups: each raises its stat up to its most and says what it did.
    std::string add_move_speed(float number);
    std::string add_arms_power(float number);
    /// A stronger jump and a faster fall; false (with "SPL MAX") at the most.
    bool raise_leap(std::string& said);
    /// Each argument other than exactly -1 replaces its stat; true when the gravity changed.
    bool set_stats(float move, float leap, float gravity, float attack, float ballistic, float power);
};

/// Health and life: what is left of it, its most, the invulnerability and the death.
struct hero_health {
    bool is_live = true;
    /// What the character's death does beyond the character: set by whoever makes the match
    /// (the front end ends it there).
    std::function<void()> on_death;
    int life_time_imit = 10;
    int life_time = 10;
    bool GOD_bool = false;
    int god_num = 1;
};

}  // namespace game
