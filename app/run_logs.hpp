#pragma once
// Log lines for the long tests of the game: the saved progress as it changes (with the wall
// clock's time, so a kill can be compared with what was saved before it), and what a run holds
// in memory now and then.
#include <array>
#include <cstdint>

namespace engine {
class scene;
}  // namespace engine

namespace app {

/// Logs "progress: money=N score_max=N player0=N ... mark=M wall_ms=T" when a saved value
/// changes (and once at the first check: what the run read back). Unset keys read -1. `mark`
/// is the store's change mark with these values; `wall_ms` is the system clock in milliseconds
/// since 1970, taken after the change was handed to the store. And "progress saved: mark=M
/// wall_ms=T" when the writer has put a snapshot on disk: every change up to mark M, the write
/// ended at T.
class progress_lines {
public:
    void check();

private:
    static constexpr int key_count = 6;
    std::array<int, key_count> last_{};
    std::uint64_t saved_mark_ = 0;
    bool first_ = true;
};

/// Logs "stats: objects=N heap=B": the scene's live objects and the bytes the heap holds for
/// the program (a sanitizer build counts its own allocations; freed memory it keeps aside to
/// catch use after free is not included).
void log_live_stats(const engine::scene& s);

}  // namespace app
