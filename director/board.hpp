#pragma once
// A hand-made opening layout of blocks (development): any situation of the game can be set up
// from a small text file instead of the random floor row.
//
//   # a comment: "#" alone, or "#" and a space, then anything
//   spawning off          (optional: no single blocks, rows or props fall)
//   ....R.......
//   RGBY$*#A....          <- the last line is the floor row (y = -2.5); each line above is one higher
//
// Each line has up to 12 characters, one per column from the left: R red, G green, B blue,
// Y yellow, $ gold, * bomb, # iron, A artillery, '.' or ' ' empty (a row whose first block is
// iron goes on with a block or '.', never a space: "# " starts a comment). At most 20 rows.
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

/// Rows a board may have: far more than the field holds.
constexpr std::size_t max_rows = 20;
/// Bytes a board file may have.
constexpr std::size_t max_board_bytes = 64 * 1024;

/// Parses the text of a board file; on a mistake fills `error` (with the line number).
std::optional<board_layout> parse_board(const std::string& text, std::string& error);

}  // namespace game
