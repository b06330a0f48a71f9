#pragma once
// The game's own sprites beside the lines of the how-to panel.
#include <string_view>

namespace content::feel {

/// The sprite shown beside that line of the panel, or nullptr for a line without one.
const char* howto_icon(std::string_view line);
/// Canvas units: the column the icons take at the left of the panel's lines.
inline constexpr float howto_icon_column = 46;

}  // namespace content::feel
