#pragma once
// Short-lived effects left by breaking blocks.
#include "engine/core/component.hpp"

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

}  // namespace game
