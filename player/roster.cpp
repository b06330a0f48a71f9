/*
 * Finds roster rows by role, which is the index plus one, or by scanning the saved keys.
 */
#include "player/roster.hpp"

namespace game {

const hero& hero_of(int role) {
    return role >= 1 && role <= int(roster.size()) ? roster[std::size_t(role - 1)] : roster[0];
}

const hero* hero_by_key(std::string_view key) {
    for (const hero& h : roster)
        if (h.key.name == key) return &h;
    return nullptr;
}

}  // namespace game
