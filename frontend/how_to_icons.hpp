#pragma once
// The game's own sprites beside the lines of the how-to panel.
#include <string_view>

namespace game {

/// The sprite shown beside that line of the panel, or nullptr for a line without one.
const char* how_to_icon(std::string_view line);
/// Canvas units: the column the icons take at the left of the panel's lines.
inline constexpr float how_to_icon_column = 46;

}  // namespace game
