#pragma once

namespace game {

enum class Cube_ID { green = 0, yellow = 1, blue = 2, red = 3, artillery = 4, gold = 5, bomb = 6, iron = 7 };

/// "green", "yellow", ... as declared.
const char* cube_id_name(Cube_ID id);

inline bool is_colour(Cube_ID id) { return int(id) >= 0 && int(id) <= 3; }

}  // namespace game
