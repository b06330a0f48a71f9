#pragma once
// The four heroes, one row each: everything that tells one from another outside its own moves
// (its name, saved key, price and how it is unlocked, its factors on the base values, its
// looks and sounds, its lines on the hero screen). The hero screen, the purchase rules, the
// records, the bot and the match factory all read it.
#include <array>
#include <string_view>

#include "progress/saved_keys.hpp"

namespace game {

/// How a hero becomes the player's.
enum class unlocked_by {
    start,  ///< from the first run on
    video,  ///< a rewarded video, offered once the gold reaches the price (which it does not spend)
    gold,  ///< bought with gold
};

/// What every hero starts a match from, before its own factors (the match factory hands them to
/// `player_flush`).
struct hero_base {
    float move = 3;  ///< run speed, units/s
    float leap = 700;  ///< jump force
    float gravity = 4;  ///< gravity scale
    float attack = 0.2f;  ///< s between attacks
    float ballistic = 20;  ///< projectile speed
    float power = 1;  ///< damage of a hit
};
inline constexpr hero_base base_values{};

struct hero {
    int role;  ///< 1..4; player_ID is role - 1
    std::string_view name;  ///< as the screens show it
    const saved_key& key;  ///< its unlock flag in the saved progress
    int price;  ///< gold: bought with it, or needed before the video is offered
    unlocked_by unlock;
    float move_factor, leap_factor, power_factor;  ///< on the base values, at its first frame
    std::string_view looks;  ///< its sprites: LOOKS_idle_0, LOOKS_run, ..., portrait_LOOKS
    std::string_view attack_sound;  ///< the clip of its attack
    std::string_view line;  ///< under its name on the hero screen
    std::string_view moves, strikes, skill;  ///< beside the start button: how it moves, strikes, its skill
    bool blinks = false;  ///< its skill is the blink, worked by the blink's key (shown beside the skill)
};

inline constexpr std::array<hero, saved_keys::heroes.size()> roster{{
    {1, "KNIGHT", saved_keys::heroes[0], 0, unlocked_by::start, 1, 1, 1, "player1", "player1_attack", "Steady and sure",
     "Runs steady", "Fires bolts", "An all-rounder: no skill to learn"},
    {2, "NINJA", saved_keys::heroes[1], 300, unlocked_by::video, 1.6f, 1.1f, 1, "player2", "player2_attack",
     "Fast, jumps twice", "Runs fastest", "Throws stars", "Skill: jumps again in mid-air"},
    {3, "MONK", saved_keys::heroes[2], 600, unlocked_by::video, 1.4f, 1, 1.4f, "player3", "player3_attack",
     "Strikes up close", "Runs fast", "Punches, smashes falling blocks", "Skill: the floor spares him once"},
    {4, "MAGE", saved_keys::heroes[3], 1000, unlocked_by::gold, 1, 1, 1.4f, "player4", "player4_attack",
     "Glides and blinks", "Runs steady and glides", "Fires strong orbs", "Skill: blinks ahead", true},
}};

/// The hero of role 1..4; role 1's for any other number.
const hero& hero_of(int role);
/// The hero whose saved key is `key`, or nullptr.
const hero* hero_by_key(std::string_view key);

}  // namespace game
