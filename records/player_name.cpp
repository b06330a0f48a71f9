/*
 * Checks a typed name and makes a received one drawable against the same character set, so
 * whatever checked_name accepts passes through shown_name unchanged.
 */
#include "records/player_name.hpp"

namespace game {

bool name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
        c == '_' || c == '.' || c == '\'' || c == '!';
}

std::optional<std::string> checked_name(std::string_view typed, std::string& why) {
    while (!typed.empty() && typed.front() == ' ') typed.remove_prefix(1);
    while (!typed.empty() && typed.back() == ' ') typed.remove_suffix(1);
    if (typed.empty()) {
        why = "A name needs at least one letter or digit.";
        return std::nullopt;
    }
    // Counted after the trim, so spaces at the ends do not use up the limit.
    if (typed.size() > name_most_chars) {
        why = "A name has at most 16 characters.";
        return std::nullopt;
    }
    for (char c : typed)
        if (!name_char(c)) {
            why = "A name holds only letters, digits, spaces and - _ . ' !";
            return std::nullopt;
        }
    return std::string(typed);
}

std::string shown_name(std::string_view from_outside) {
    std::string out;
    // A character of several bytes (UTF-8) shows as one '?'.
    for (std::size_t i = 0; i < from_outside.size() && out.size() < name_most_chars; ++i) {
        const auto c = static_cast<unsigned char>(from_outside[i]);
        // Continuation bytes add nothing: é, the bytes C3 A9, gives one '?' from its first byte.
        // The loop's limit counts characters put out, not bytes read.
        if ((c & 0xC0) == 0x80) continue;
        out += name_char(char(c)) ? char(c) : '?';
    }
    return out;
}

}  // namespace game
