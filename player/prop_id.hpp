/*
 * Names five props, from hat to green, numbered 0 to 4.
 */
#pragma once

namespace game {

enum class Prop_ID { hat = 0, blue = 1, orange = 2, purple = 3, green = 4 };

}  // namespace game
