#pragma once
// The daily challenge: one match a day whose random streams come from its date (UTC) alone, the
// same for every player, so that any two runs of one day start from the same floor and the same
// spawns whatever `--seed` says.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/random.hpp"

namespace game {

struct daily_date {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;  // 1..31, a day the month has

    auto operator<=>(const daily_date&) const = default;

    /// "YYYY-MM-DD", exactly that shape, a real day of the years 2000..9999; nothing otherwise.
    static std::optional<daily_date> parse(std::string_view text);
    std::string text() const;
    /// Today by the clock, in UTC: every player's day changes at the same moment.
    static daily_date today();
    /// Days since 1970-01-01 (negative before it).
    long days_since_epoch() const;
    daily_date next() const;
    daily_date previous() const;
};

/// The number both random streams are seeded from on `date`.
std::uint64_t daily_seed(const daily_date& date);

/// Where the rules stream and the effects stream stand as a daily of `date` begins: a recorded
/// run of that day holds exactly these.
std::pair<engine::random_stream::position, engine::random_stream::position> daily_streams(const daily_date& date);

}  // namespace game
