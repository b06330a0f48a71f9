/*
 * Decides whether a submitted run may be replayed and for how many ticks. check_run puts the text
 * through its checks in order, with the size and NUL tests before the parser sees it, and the
 * first that fails fills in the refusal and ends the work. A run that passes leaves with the tick
 * of its last input, from which replay_tick_bound limits the length of the replay.
 */
#include "server/verifier.hpp"

#include <charconv>

#include "server/board_store.hpp"

namespace board {
namespace {

// The tick of the last input line (ticks never go back in a recording); 0 without inputs.
std::optional<std::uint64_t> last_tick(std::string_view inputs) {
    while (!inputs.empty() && inputs.back() == '\n') inputs.remove_suffix(1);
    if (inputs.empty()) return 0;
    const std::size_t start = inputs.rfind('\n');
    std::string_view line = start == std::string_view::npos ? inputs : inputs.substr(start + 1);
    std::uint64_t tick = 0;
    // Reading stops at the first character that is not a digit, so last lines "120 a" and "340 b"
    // give 340. A line that opens with no number, or with one too large for 64 bits, gives
    // nullopt, which is distinct from the 0 of a run without inputs.
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), tick);
    if (ec != std::errc{} || end == line.data()) return std::nullopt;
    return tick;
}

std::optional<checked_run> refuse(refusal& why, int status, std::string reason) {
    why = {status, std::move(reason)};
    return std::nullopt;
}

}  // namespace

std::optional<checked_run> check_run(std::string_view text, const game::daily_date& today, refusal& why) {
    if (text.size() > game::run_recording::most_bytes)
        return refuse(why, 413, "The run is larger than the game records (16 MiB).");
    if (text.find('\0') != std::string_view::npos) return refuse(why, 400, "The run is damaged: it holds a NUL byte.");
    std::string error;
    auto run = game::run_recording::parse(text, error);
    if (!run) return refuse(why, 400, "The run is damaged: " + error + ".");
    if (run->rules != game::run_recording::rules_version)
        return refuse(why, 422,
                      "The run was recorded by another version of the game (rules " + std::to_string(run->rules) +
                          "; this board takes rules " + std::to_string(game::run_recording::rules_version) + ").");
    if (run->dev) return refuse(why, 422, "The run was played with the development keys on.");
    if (run->score <= 0) return refuse(why, 422, "The run scored nothing.");
    if (run->score > most_score) return refuse(why, 422, "The run's score is beyond any the board ranks.");
    if (run->daily) {
        const game::daily_date day = *run->daily;
        if (day != today && day != today.previous())
            return refuse(why, 422,
                          "The daily of " + day.text() + " is closed: this board takes today's (" + today.text() +
                              ") and yesterday's.");
        // Both streams follow from the day alone, so a daily played on any other seed is turned
        // away.
        const auto [rules, effects] = game::daily_streams(day);
        if (run->rules_random != rules || run->effects_random != effects)
            return refuse(why, 422, "The run was not played on the daily's seed of " + day.text() + ".");
    }
    const auto last = last_tick(run->inputs);
    if (!last) return refuse(why, 400, "The run is damaged: its inputs do not read.");
    // With the last input at tick 5000, a length of 6200 passes and 6201 is refused.
    if (run->ticks > *last + most_ticks_after_inputs)
        return refuse(why, 422, "The run says it went on long after its last input; it does not replay.");
    return checked_run{std::move(*run), *last};
}

std::uint64_t replay_tick_bound(const checked_run& c) {
    // The replay starts its match on the game's first ticks; its game over comes at the
    // recorded length, which the inputs bound. A few ticks more let the end be seen.
    constexpr std::uint64_t start = 10;
    // For 6000 recorded ticks and a last input at 5000, the smaller of 6000 and 6200 is taken, and
    // 10 + 6000 + 2 makes 6012.
    return start + std::min(c.run.ticks, c.last_input_tick + most_ticks_after_inputs) + 2;
}

}  // namespace board
