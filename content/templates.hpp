#pragma once
// The templates of the game: builders that make a fresh object tree each time they are cloned.
#include "blocks/cube_id.hpp"
#include "engine/core/scene.hpp"

namespace content::templates {

const engine::prefab& block(game::Cube_ID id);
const engine::prefab& smoke();
/// A bomb's explosion.
const engine::prefab& blast();
/// An artillery shell's impact.
const engine::prefab& blast_effect();
/// Prop kinds: 0 hat, 1 blue, 2 orange, 3 purple, 4 green.
const engine::prefab& prop(int kind);
const engine::prefab& ready_go();
/// The spark a shot leaves.
const engine::prefab& spark();
/// The shot of role 1, 2 or 4.
const engine::prefab& arms(int role);
const engine::prefab& evaluate_popup();
const engine::prefab& grade_popup();
const engine::prefab& afterimage();
/// A gold coin (its pick-up area comes with it).
const engine::prefab& coin();
/// The match object "Game" with its director, pools and mode banner.
const engine::prefab& match();
/// Roles 1..4.
const engine::prefab& character(int role);

}  // namespace content::templates
