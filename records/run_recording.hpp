#pragma once
// A recorded match: where the random streams stood when it began, the hero, every input from
// its first tick (the input-script lines, ticks counted from the match's start), and the score
// it reached, with the score at every second as checks that a replay still plays the same.
//
//   chromafall run 1
//   rules 1
//   role 2
//   score 1340
//   ticks 5712
//   dev 0                the development keys were on (they are again while it plays back)
//   daily 2027-01-05     only in a daily challenge's run: its day (the random line is that day's)
//   random 9e3779b97f4a7c15 ... (the rules stream's four words, then the effects stream's four)
//   check 60 0
//   inputs
//   12 run 1
//   ...
//   end #8c2f4a1e        the CRC-32 of everything before this line
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/random.hpp"
#include "records/daily.hpp"

namespace game {

struct run_recording {
    /// Raised whenever a change of the rules makes a recorded match play differently.
    /// 2: a step's contacts are those Box2D's step found as it began (no second pass after it).
    static constexpr int rules_version = 2;
    /// The score is checked this often, in ticks.
    static constexpr std::uint64_t check_every = 60;
    static constexpr std::string_view file_name = "best_run.txt";
    /// The most input lines a recording holds: hours of play (the smart bot writes about 100,000
    /// an hour), so that a best run is read and replayed in bounded memory.
    static constexpr std::size_t most_lines = 250000;
    /// The largest file of a recording within `most_lines` (a line is at most about 40 bytes).
    static constexpr std::size_t most_bytes = 16u << 20;

    int rules = rules_version;
    int role = 1;
    int score = 0;
    std::uint64_t ticks = 0;  // from the match's first tick to its game over
    bool dev = false;  // played with the development keys on
    std::optional<daily_date> daily;  // the day of a daily challenge's run
    engine::random_stream::position rules_random{};
    engine::random_stream::position effects_random{};
    std::vector<std::pair<std::uint64_t, int>> checks;  // the score at these ticks of the match
    std::string inputs;  // input-script lines

    std::string serialize() const;
    /// Reads a file's text; nothing (with `error`) if any of it is damaged.
    static std::optional<run_recording> parse(std::string_view text, std::string& error);
};

}  // namespace game
