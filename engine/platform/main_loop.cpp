#include "engine/platform/main_loop.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/platform/page.hpp"
#include "engine/store/settings_store.hpp"
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
namespace {
void one_frame(void* arg) {
    const auto& frame = *static_cast<std::function<bool()>*>(arg);
    const bool more = frame();
    // When the first frame was drawn, in the page's clock: how long the page took to start.
    EM_ASM({
        if (!Module.firstFrameTime) Module.firstFrameTime = performance.now();
    });
    if (!more) {
        emscripten_cancel_main_loop();
        if (settings().is_open()) settings().flush();  // nothing after this loop saves them
        tell_page_ended(0);
    }
}
}  // namespace

void run_main_loop(std::function<bool()> frame) {
    static auto* kept = new std::function<bool()>();  // the page's frame, never freed
    *kept = std::move(frame);
    // 0 frames a second: at the browser's own pace (requestAnimationFrame). The last argument
    // leaves main() at once, by an exception.
    emscripten_set_main_loop_arg(one_frame, kept, 0, 1);
}
#else
// By value as the page's loop, which keeps its copy.
void run_main_loop(std::function<bool()> frame) {  // NOLINT(performance-unnecessary-value-param)
    while (frame()) {}
}
#endif

}  // namespace engine
