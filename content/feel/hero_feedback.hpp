#pragma once
// What a player sees of the hero's health beyond the bar: a red flash and a number where a hit
// lands, and a short death throe (a flash, a hop and a spinning fall) in place of the hero the
// moment it dies. Display only: it reads the hero, never changes its play, and draws no random
// number of the game's rules.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/scene.hpp"

namespace content::feel {

/// On the character's template, beside its `player_move`.
class hero_feedback : public engine::component {
public:
    /// s; the flash on a hit.
    static constexpr double flash_seconds = 0.34;
    /// s; the death throe, over before the game-over panel opens.
    static constexpr double throe_seconds = 1.7;

    void start() override;
    void update() override;

    /// A hit is being shown.
    bool flashing() const { return flash_left_ > 0; }

private:
    void show_hit(int loss);
    void show_death();

    engine::handle<engine::scene_object> overlay_;
    int last_life_ = -1;
    double flash_left_ = 0;
    bool died_ = false;
};

/// The hero's last moment, on an object of its own: it flashes where the hero stood, hops,
/// spins and falls out of sight, scattering stars, then removes itself.
class death_throe : public engine::component {
public:
    void update() override;
    std::vector<engine::handle<engine::scene_object>> stars;
    float facing = 1;  // -1 when the hero looked left

private:
    double t_ = 0;
};

/// A number that rises from the hero and fades ("-1", "-2").
class damage_number : public engine::component {
public:
    void update() override;

private:
    double t_ = 0;
};

}  // namespace content::feel
