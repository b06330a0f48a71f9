#pragma once
// One short line under each mode's banner, saying what the mode changes, for the first few
// times each banner shows on a save.
#include <string_view>

namespace engine {
class scene;
class scene_object;
}  // namespace engine

namespace content::feel {

/// How many times a banner shows its line on a save.
inline constexpr int mode_line_shows = 3;

/// The line under the banner picture `banner_sprite` ("" for an unknown picture).
std::string_view mode_line(std::string_view banner_sprite);
/// A banner with that picture is showing: true if its line goes with it this time (the count is
/// saved), false once it has been shown `mode_line_shows` times.
bool take_mode_line(std::string_view banner_sprite);
/// 1, or a faint opacity while the hero is behind `line` (a text in the world), so that the
/// line never hides it.
float line_opacity_over(const engine::scene& s, const engine::scene_object& line);

}  // namespace content::feel
