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

/// The line of the chosen hero, between the hero screen's title and its cards: it follows the
/// choice as it moves. `chosen` gives the chosen role (1..4).
void add_hero_line(engine::scene_object& roles_screen, int (*chosen)(const engine::scene_object& roles_screen));

}  // namespace content::feel
