/*
 * Turns polled state into log lines: check() compares the settings store with what its previous
 * call saw and logs the differences, while log_live_stats logs at every call. Changed values and
 * finished disk writes are tracked apart, so one check can log a saved line and then a progress
 * line. A value that changes and returns between two checks leaves no trace.
 */
#include "app/run_logs.hpp"

#include <chrono>
#include <cstddef>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/store/settings_store.hpp"
#include "progress/saved_keys.hpp"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own count of live allocations (g++ ships the library, not its header).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace app {

namespace {

// The keys the progress is saved under.
constexpr const auto& progress_keys = game::saved_keys::all;

std::size_t heap_in_use() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
    const struct mallinfo2 m = mallinfo2();
    // uordblks leaves out the blocks malloc took straight from mmap; hblkhd adds them, or large
    // buffers would be missing.
    return m.uordblks + m.hblkhd;
#else
    return 0;  // no count of the heap on this platform (a web page)
#endif
}

}  // namespace

namespace {
std::string wall_ms(std::chrono::system_clock::time_point t) {
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count());
}
}  // namespace

void progress_lines::check() {
    // Ties the header's count to the key table, since one index walks both.
    static_assert(std::size(progress_keys) == key_count);
    engine::settings_store& store = engine::settings();
    if (const auto [mark, at] = store.last_saved(); mark != saved_mark_ && !first_) {
        saved_mark_ = mark;
        engine::log::line("progress saved: mark=" + std::to_string(mark) + " wall_ms=" + wall_ms(at));
    }
    std::array<int, key_count> now{};
    for (int i = 0; i < key_count; ++i) now[std::size_t(i)] = store.get_int(progress_keys[std::size_t(i)].name, -1);
    if (!first_ && now == last_) return;
    // The mark found at the first check is taken over without a saved line, so only later writes
    // are reported.
    if (first_) saved_mark_ = store.last_saved().first;
    first_ = false;
    last_ = now;
    std::string text = "progress:";
    for (int i = 0; i < key_count; ++i)
        text.append(" ")
            .append(progress_keys[std::size_t(i)].name)
            .append("=")
            .append(std::to_string(now[std::size_t(i)]));
    engine::log::line(text + " mark=" + std::to_string(store.change_mark()) +
                      " wall_ms=" + wall_ms(std::chrono::system_clock::now()));
}

void log_live_stats(const engine::scene& s) {
    engine::log::print("stats: objects=", s.object_count(), " heap=", heap_in_use());
}

}  // namespace app
