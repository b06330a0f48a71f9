#pragma once
// Short-lived effects left by breaking blocks, and the bombs' explosions.
#include <string>

#include "engine/core/component.hpp"
#include "engine/physics/world.hpp"

namespace game {

/// The smoke puff: removes its object 0.65 s after it starts.
class Smoke : public engine::component {
public:
    void start() override;
};

/// An effect that removes its object 0.833 s after it starts.
class blast : public engine::component {
public:
    void start() override;
};

/// Plays the small explosion sound when it starts.
class blast_little : public engine::component {
public:
    std::string _audio_bomb_little;
    void start() override;
};

/// The explosion area: pushes and kills the character, breaks the blocks it reaches, and is
/// gone 0.1 s after it starts (at once after hitting the character).
class blast_trigger : public engine::component {
public:
    std::string _audio_bomb;
    void start() override;
    void on_trigger_enter(engine::collider& other) override;
};

/// The bomb's sensor: anything entering it sets the bomb off.
class bomb_Trigger : public engine::component {
public:
    void on_trigger_enter(engine::collider& other) override;
};

}  // namespace game
