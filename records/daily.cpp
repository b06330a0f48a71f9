/*
 * Turns calendar dates into text, day numbers and random seeds. Stepping a day goes through the
 * count of days since 1970, so month ends and leap years need no handling here. The seed mixes
 * that same count, and daily_streams derives both starting positions from the seed.
 */
#include "records/daily.hpp"

#include <charconv>
#include <chrono>
#include <cstdio>

namespace game {
namespace {

std::chrono::year_month_day civil(const daily_date& d) {
    return std::chrono::year{d.year} / std::chrono::month{unsigned(d.month)} / std::chrono::day{unsigned(d.day)};
}

daily_date from_days(std::chrono::sys_days days) {
    const std::chrono::year_month_day ymd{days};
    return {int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day()))};
}

bool digits(std::string_view text, int& out) {
    // from_chars would accept a leading minus, so each character must prove to be a digit first;
    // an empty text passes this loop and fails in from_chars.
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return std::from_chars(text.data(), text.data() + text.size(), out).ec == std::errc{};
}

}  // namespace

std::optional<daily_date> daily_date::parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    daily_date d;
    if (!digits(text.substr(0, 4), d.year) || !digits(text.substr(5, 2), d.month) || !digits(text.substr(8, 2), d.day))
        return std::nullopt;
    // ok() knows the month lengths: 2024-02-29 passes, 2023-02-29 is refused.
    if (d.year < 2000 || !civil(d).ok()) return std::nullopt;
    return d;
}

std::string daily_date::text() const {
    char out[16];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d", year, month, day);
    return out;
}

daily_date daily_date::today() {
    return from_days(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
}

long daily_date::days_since_epoch() const {
    return long(std::chrono::sys_days{civil(*this)}.time_since_epoch().count());
}

// The day count carries over month and year ends: 2024-12-31 gives 2025-01-01.
daily_date daily_date::next() const { return from_days(std::chrono::sys_days{civil(*this)} + std::chrono::days{1}); }

daily_date daily_date::previous() const {
    return from_days(std::chrono::sys_days{civil(*this)} - std::chrono::days{1});
}

std::uint64_t daily_seed(const daily_date& date) {
    // The day number mixed once (splitmix's finaliser), so neighbouring days share nothing.
    std::uint64_t z = std::uint64_t(date.days_since_epoch()) + 0x6461696C79ull;  // "daily"
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::pair<engine::random_stream::position, engine::random_stream::position> daily_streams(const daily_date& date) {
    const std::uint64_t seed = daily_seed(date);
    // Both streams are locals, built only so that their starting positions can be read.
    engine::random_stream rules(seed), effects(engine::effects_seed(seed));
    return {rules.state(), effects.state()};
}

}  // namespace game
