#pragma once
// The name a player shows on the leaderboards: asked once, checked here, and every name that
// comes back from the board drawn only through `shown_name`.
#include <optional>
#include <string>
#include <string_view>

namespace game {

inline constexpr std::size_t name_most_chars = 16;

/// Whether `c` may be part of a name: a letter, a digit, a space or one of - _ . ' !
bool name_char(char c);
/// The name typed, trimmed of spaces at both ends; nothing (with `why`, a sentence to show) if
/// it is empty, longer than 16 characters or holds any other character.
std::optional<std::string> checked_name(std::string_view typed, std::string& why);
/// A name from outside (the board's answers) made safe to draw: every character that a name
/// may not hold becomes '?', and it is cut to 16 characters.
std::string shown_name(std::string_view from_outside);

}  // namespace game
