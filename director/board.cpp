/*
 * Turns the text of a board into blocks with a column and a row, or into an error message.
 * parse_board works in two passes. The first drops comments, takes the spawning switches and
 * checks each row of cells, keeping its line number for messages. The second runs once the number
 * of rows is known, because rows are counted up from the last line.
 */
#include "director/board.hpp"

#include <sstream>

#include "engine/core/log.hpp"

namespace game {

namespace {
// '.' and ' ' give nullopt just as an unknown letter does, so the caller has to tell an empty cell
// from a mistake.
std::optional<Cube_ID> kind_of(char c) {
    switch (c) {
        case 'R': return Cube_ID::red;
        case 'G': return Cube_ID::green;
        case 'B': return Cube_ID::blue;
        case 'Y': return Cube_ID::yellow;
        case '$': return Cube_ID::gold;
        case '*': return Cube_ID::bomb;
        case '#': return Cube_ID::iron;
        case 'A': return Cube_ID::artillery;
        default: return std::nullopt;
    }
}
}  // namespace

bool is_comment(const std::string& line) {
    // "#" alone or "# " and any words: a row starting with an iron block goes on with a cell.
    return line == "#" || line.rfind("# ", 0) == 0;
}

std::optional<board_layout> parse_board(const std::string& text, std::string& error) {
    board_layout b;
    std::vector<std::pair<int, std::string>> rows;  // line number, cells
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // getline cuts at '\n' only; a '\r' left from a Windows line end would spoil the exact
        // matches below and count as an unknown block.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (is_comment(line)) continue;
        if (line == "spawning off") {
            b.spawning = false;
            continue;
        }
        if (line == "spawning on") {
            b.spawning = true;
            continue;
        }
        // After the first row a blank line is kept as an empty row, since it holds the rows above
        // it at their height.
        if (line.find_first_not_of(' ') == std::string::npos && rows.empty()) continue;  // leading blanks
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (c != '.' && c != ' ' && !kind_of(c)) {
                error = "line " + std::to_string(number) + ", column " + std::to_string(i + 1) + ": unknown block " +
                    engine::log::quoted(std::string_view(&line[i], 1)) + " (use R G B Y $ * # A or .)";
                return std::nullopt;
            }
        }
        if (line.size() > 12) {
            error = "line " + std::to_string(number) + ": more than 12 columns";
            return std::nullopt;
        }
        if (rows.size() >= max_rows) {
            error = "line " + std::to_string(number) + ": more than " + std::to_string(max_rows) + " rows";
            return std::nullopt;
        }
        rows.emplace_back(number, line);
    }
    while (!rows.empty() && rows.back().second.find_first_not_of(' ') == std::string::npos) rows.pop_back();
    if (rows.empty()) {
        error = "the board has no rows";
        return std::nullopt;
    }
    const int count = int(rows.size());
    // With three lines, r = 0 becomes row 2 and r = 2 becomes row 0, the floor. A line shorter
    // than 12 leaves its right-hand columns empty.
    for (int r = 0; r < count; ++r) {
        const std::string& cells = rows[std::size_t(r)].second;
        for (int c = 0; c < int(cells.size()); ++c)
            if (auto k = kind_of(cells[std::size_t(c)])) b.blocks.push_back({*k, c, count - 1 - r});
    }
    return b;
}

}  // namespace game
