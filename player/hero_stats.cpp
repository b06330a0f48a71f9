/*
 * Changes the hero's stats and reports what happened as a short text or a flag. It touches no
 * physics body, so a caller must pass a changed gravity on itself.
 */
#include "player/hero_stats.hpp"

#include "engine/core/log.hpp"

namespace game {

std::string hero_stats::add_move_speed(float number) {
    if (move_speed >= 5) return "SPEED MAX";
    move_speed += number;
    engine::log::line("移动速度增加");
    return "SPEED UP";
}

std::string hero_stats::add_arms_power(float number) {
    // The limit is tested before the raise: from 1 in steps of 1 the power goes to 2, then 3, and
    // the third call answers POWER MAX.
    if (arms_power >= 3) return "POWER MAX";
    arms_power += number;
    engine::log::line("威力增加");
    return "POWER UP";
}

bool hero_stats::raise_leap(std::string& said) {
    if (gravity_size >= 6) {
        said = "SPL MAX";
        return false;
    }
    // From the default 4 and 700, four raises lead to 6 and 900, after which the raise is refused.
    gravity_size += 0.5f;
    leap_size += 50;
    engine::log::line("跳跃下落速度变快");
    said = "SPL UP";
    return true;
}

bool hero_stats::set_stats(float move, float leap, float gravity, float attack, float ballistic, float power) {
    if (move != -1) move_speed = move;
    if (leap != -1) leap_size = leap;
    if (gravity != -1) gravity_size = gravity;
    if (attack != -1) Attack_speed = attack;
    if (ballistic != -1) ballistic_speed = ballistic;
    if (power != -1) arms_power = power;
    return gravity != -1;
}

}  // namespace game
