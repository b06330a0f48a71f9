#pragma once
// The saved keys of the first matches' teaching: what has been shown to this player already.
// Each key is defined here once, with its default and its range, for the table of saved keys.
#include <string_view>

namespace engine {
class settings_store;
}

namespace content::feel {

struct saved_key {
    std::string_view name;
    int fallback;  // when absent
    int low, high;  // the values the game writes
};

/// Bits of the tips of the first match that have been shown, one per `tip_id`.
inline constexpr saved_key tips_seen{"tips_seen", 0, 0, 31};
/// How often each mode's banner has shown its line: two bits a mode, by `Game_mode` value.
inline constexpr saved_key mode_lines_shown{"mode_lines_shown", 0, 0, 65535};

inline constexpr saved_key all_saved_keys[] = {tips_seen, mode_lines_shown};

/// Tells the store the ranges of these keys, so that a damaged value is caught.
void declare_saved_keys(engine::settings_store& store);

}  // namespace content::feel
