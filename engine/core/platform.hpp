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

/// Whether the game is a web page: a page is never "left" from inside it (no QUIT, no exit hint).
#ifdef __EMSCRIPTEN__
inline constexpr bool is_web_page = true;
#else
inline constexpr bool is_web_page = false;
#endif

}  // namespace engine
