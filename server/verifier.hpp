#pragma once
// What the server checks of a submitted run before and after replaying it. Nothing the client
// says about its score is taken: the score ranked is the one the replay reaches.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "records/daily.hpp"
#include "records/run_recording.hpp"

namespace board {

/// A reason to turn a run away, with its HTTP status; the reason is shown to the player as is.
struct refusal {
    int status = 400;
    std::string reason;
};

/// A run that may be replayed: it reads whole, is of these rules, and is a daily of a day taken.
struct checked_run {
    game::run_recording run;
    std::uint64_t last_input_tick = 0;
};

/// After its last input a match ends within this (a run whose `ticks` say longer is not
/// replayed: the replay is bounded by its inputs, not by what its file claims).
inline constexpr std::uint64_t most_ticks_after_inputs = 20 * 60;

/// Reads and checks a run's text; `today` is the server's day (UTC): a daily of today or
/// yesterday is taken, none other.
std::optional<checked_run> check_run(std::string_view text, const game::daily_date& today, refusal& why);

/// How long the replay may run, in ticks of the game: the match's end as the inputs bound it,
/// with a little room for the start.
std::uint64_t replay_tick_bound(const checked_run& c);

}  // namespace board
