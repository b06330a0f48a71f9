#pragma once
// The numbers the rules share: the physics layers by name, the column grid blocks drop onto, and
// the probes that look from one block (or the character) to the next. The game, the content,
// the bot and the tests all take them from here.
namespace game::playfield {

/// Physics layers. Which of them touch is the content's layer matrix.
namespace layer {
/// Things rays never see: projectiles, props and pick-up areas. Probes between blocks and
/// under the character must find blocks, not a shot or a prop passing by.
constexpr int ignore_raycast = 2;
constexpr int blocks = 8;
constexpr int character = 9;
constexpr int coins = 10;
/// A second block layer: a landing surface, hit by shots, stops the character sideways,
/// crushes coins.
constexpr int landing_blocks = 11;
/// The play area's walls: remove shells and shots.
constexpr int boundary = 12;
constexpr int floor = 13;
/// Broken by shells and explosions, but no landing surface, and shots pass.
constexpr int passable_blocks = 14;
constexpr int arms = ignore_raycast;
/// A landing surface that explosions break and shells and shots pass.
constexpr int soft_landing = 16;
constexpr int pickup_area = ignore_raycast;
constexpr int props = ignore_raycast;
constexpr int explosion = 19;
/// A bomb's sensor: set off by the character and by shots.
constexpr int bomb_sensor = 20;
/// An iron block's sensor, a hair larger than the block: the character's touch is a trigger
/// contact there before it becomes a solid one (the third character's save needs it).
constexpr int iron_sensor = 21;
}  // namespace layer

/// Spawn columns across the field.
constexpr int columns = 12;
/// World units from one column to the next (a block and a hair of gap).
constexpr float column_spacing = 1.07f;
/// x of column 0, the leftmost.
constexpr float first_column_x = -5.885f;
/// Half the spacing: how far a probe reaches to the neighbouring block, and how close to a
/// column counts as standing in it.
constexpr float half_spacing = column_spacing / 2;
/// y of the floor row of blocks.
constexpr float floor_row_y = -2.5f;
/// Probes start this far above or below a block's or the character's centre: just outside a
/// one-unit collider.
constexpr float probe_start = 0.556f;

/// x of column i.
constexpr float column_x(int i) { return float(i) * column_spacing + first_column_x; }

}  // namespace game::playfield
