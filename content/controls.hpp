#pragma once
// The on-screen controls layout the character clones: joystick, jump, attack and skill buttons.
#include "engine/core/scene.hpp"

namespace content::templates {
const engine::prefab& controls_layout();
}
