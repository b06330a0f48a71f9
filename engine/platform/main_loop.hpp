#pragma once
// The frame loop of a windowed run. On the desktop it is a plain loop; in a web page the
// browser calls each frame when it is time to draw (the page must never block).
#include <functional>

namespace engine {

/// Calls `frame` once per drawn frame until it returns false. In a web page this never returns:
/// the page's main() is left at once (its stack unwound, destructors run), so `frame` must own
/// everything it uses; it is kept for as long as the page lives.
void run_main_loop(std::function<bool()> frame);

}  // namespace engine
