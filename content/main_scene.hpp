#pragma once
// The main scene as the editor lays it out, and the registration of every asset.
#include "director/board.hpp"
#include "engine/core/scene.hpp"
#include "records/daily.hpp"

namespace content {

/// Registers every sprite, animation and sound clip with the engine. Idempotent.
void register_assets();
/// Hands the mixer the music loops made since they were registered (every tick, from the scene's
/// audio service object); nothing while the audio is silent.
void deliver_music();

/// Builds the main scene: audio service, camera with its shake, background, floor, boundary,
/// progress keeper and the HUD. Call inside the first tick (scene::load).
void build_main_scene(engine::scene& s);

/// Starts a match with role 1..4 the way the role screen's start button does, optionally on a
/// hand-made opening board.
void quick_play(engine::scene& s, int role, const game::board_layout* board = nullptr);
/// Plays the kept best run back, as the start screen's WATCH BEST RUN button does.
void watch_best_run(engine::scene& s);
/// Starts the daily challenge of `date` at once with `role`, as quick_play starts a match.
void quick_daily(engine::scene& s, int role, const game::daily_date& date);

}  // namespace content
