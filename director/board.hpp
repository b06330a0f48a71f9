#pragma once
// A hand-made opening layout of blocks (development): any situation of the game can be set up
// from a small text file instead of the random floor row.
//
//   # lines starting with '#' are comments
//   spawning off          (optional: no single blocks, rows or props fall)
//   ....R.......
//   RGBY$*#A....          <- the last line is the floor row (y = -2.5); each line above is one higher
//
// Each line has up to 12 characters, one per column from the left: R red, G green, B blue,
// Y yellow, $ gold, * bomb, # iron, A artillery, '.' or ' ' empty.
#include <optional>
#include <string>
#include <vector>

#include "blocks/cube_id.hpp"

namespace game {

struct board_block {
    Cube_ID kind;
    int column;  // 0..11
    int row;  // 0 is the floor row
};

struct board_layout {
    std::vector<board_block> blocks;
    bool spawning = true;
};

/// Parses the text of a board file; on a mistake fills `error` (with the line number).
std::optional<board_layout> parse_board(const std::string& text, std::string& error);

}  // namespace game
