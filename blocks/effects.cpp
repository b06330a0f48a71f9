#include "blocks/effects.hpp"

#include "engine/core/scene_object.hpp"

namespace game {

void Smoke::start() { object().destroy(0.65); }
void blast::start() { object().destroy(0.833); }

}  // namespace game
