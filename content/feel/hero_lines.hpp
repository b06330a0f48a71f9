#pragma once
// What tells the heroes apart, in three short rows each: how it moves, how it strikes, what its
// skill does. One row of this table per hero, keyed by its role number (1..4).
#include <string_view>

namespace engine {
class scene_object;
}

namespace content::feel {

struct hero_line {
    int role;
    std::string_view moves, strikes, skill;
};

/// The rows of role 1..4 (role 1's for anything else).
const hero_line& hero_line_of(int role);

/// The rows of a hero beside the hero screen's start button: the card last touched or focused
/// (a locked hero's too), else the chosen hero, which `chosen` gives (1..4).
void add_hero_line(engine::scene_object& roles_screen, int (*chosen)(const engine::scene_object& roles_screen));

}  // namespace content::feel
