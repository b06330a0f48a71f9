#pragma once
// Players without accounts: an id and a secret the game made, a name it asked for once.
#include <optional>
#include <string>
#include <string_view>

namespace board {

/// 32 lowercase hex digits.
bool valid_player_id(std::string_view id);
/// 64 lowercase hex digits.
bool valid_secret(std::string_view secret);
/// The name trimmed of spaces at both ends if it is 1..16 characters of letters (Latin, with
/// their accents), digits, inner spaces and - _ . ' !; nothing otherwise.
std::optional<std::string> clean_name(std::string_view name);
/// SHA-256 of `text`, lowercase hex.
std::string sha256_hex(std::string_view text);
/// Compares two hashes in a time that does not depend on where they differ.
bool same_hash(std::string_view a, std::string_view b);

}  // namespace board
