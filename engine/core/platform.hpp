#pragma once
// What the platform the game was built for can do, for the few places that must know.

namespace engine {

/// Whether the build can start threads: the web build runs on the page's one thread, so work
/// that would go to a thread of its own runs on the main thread there.
#ifdef __EMSCRIPTEN__
inline constexpr bool has_threads = false;
#else
inline constexpr bool has_threads = true;
#endif

}  // namespace engine
