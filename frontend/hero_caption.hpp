#pragma once
// Beside the hero screen's start button, what tells the heroes apart: the name of the hero
// looked at and its roster rows (how it moves, how it strikes, what its skill does).

namespace engine {
class scene_object;
}

namespace game {

/// The rows of a hero beside the hero screen's start button: always the chosen hero, the one
/// START plays, which `chosen` gives (1..4).
void add_hero_caption(engine::scene_object& roles_screen, int (*chosen)(const engine::scene_object& roles_screen));

}  // namespace game
