#pragma once
// The editor's values: every number the game reads but never sets, with its unit and reason.

namespace content::tuning {

// --- the match ---
/// s; the first countdown of normal play before a special mode. Long enough to build a pile
/// worth breaking, short enough that the special modes keep the match lively.
constexpr float mode_row_time = 30.f;
/// world units; the height of new single blocks and row-mode rows. Six rows stand below it on
/// the floor row (game::playfield::floor_row_y, -2.5; tops near 3.1 with the physics skin), and a
/// block there (3.1 ± 0.5) is fully inside the view, whose top edge is at 3.6.
constexpr float cube_position_y = 3.1f;

// --- bodies ---
/// gravity scale of a first-row block: the same pull as a landed block.
constexpr float first_row_gravity = 3.f;
/// world units; a block's collider, about one column wide and tall so that side probes
/// 0.536 from its centre start outside it and reach a neighbour 1.07 away.
constexpr float block_size = 1.0f;
/// world units; the character's collider, within 0.3 of the centre sideways and 0.556 up and
/// down, so that its probes start outside it.
constexpr float player_width = 0.56f;
constexpr float player_height = 1.08f;

// --- view ---
/// world units; the playfield floor's top edge (the floor row rests on it).
constexpr float floor_top = -3.0f;
/// world units; the side walls just outside the outer columns (5.885 ± 0.5).
constexpr float wall_x = 6.45f;

// --- audio ---
/// 0..1; the music source's volume before the first switch (switches start tracks at 1).
constexpr float music_volume = 0.8f;
/// 0..1; the effects source's volume.
constexpr float effects_volume = 1.0f;

}  // namespace content::tuning
