#pragma once
// A run replayed by the game's own binary, headless, in a child process with limits on its CPU
// time, memory and wall time; the child is killed when any runs out, or when the server dies.
//
// The game is run as: GAME --headless --replay-best --save-dir TMP --ticks N --log TMP/replay.log, on a fresh temporary folder holding only the run (an argv array, never a shell).
#include <cstdint>
#include <string>

namespace board {

struct replay_limits {
    int cpu_seconds = 60;
    int wall_seconds = 120;
    std::uint64_t memory_bytes = 512ull << 20;
};

struct replay_result {
    enum class end {
        matched,  // played to the recorded score and length
        differs,  // went out of step: another score, or another end
        out_of_limits,  // killed for its CPU time, memory or wall time
        failed,  // could not be replayed at all
    } how = end::failed;
    int score = 0;  // the score the replay reached at its game over (matched, or `ended`)
    bool ended = false;  // a replay that differs reached a game over (elsewhere than recorded)
    std::string detail;  // for the logs
    double cpu_seconds = 0;
};

/// Replays `run_text` (a best run's file) with `game`, in a folder made under `work_dir`.
replay_result replay_in_child(const std::string& game, const std::string& work_dir, const std::string& run_text,
                              std::uint64_t tick_bound, const replay_limits& limits);

/// Removes the replay folders that servers killed before they could clean up left in
/// `work_dir`; how many.
int remove_stale_replays(const std::string& work_dir);

}  // namespace board
