/*
 * Links the program with the web page hosting it, in both directions: page script calls the
 * exported C functions, and the program calls optional hooks on the page's `Module` object.
 * Callbacks registered through the setters are looked up when an export runs, so an export called
 * before registration does nothing or returns an empty answer. Without Emscripten, the calls
 * towards the page become no-ops with neutral results, so callers need no platform checks.
 */
#include "engine/platform/page.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/store/settings_store.hpp"
#include "engine/ui/canvas.hpp"
#endif

namespace engine {
namespace {
bool upright = false;

// A function-local static is built on first use, so registering a callback does not depend on the
// initialisation order of other files.
std::function<std::string()>& state_source() {
    static std::function<std::string()> source;
    return source;
}

struct probes {
    std::function<std::string(float, float)> widget_at;
    std::function<std::string()> texts;
};
probes& page_probes() {
    static probes p;
    return p;
}

std::function<void()>& hidden_handler() {
    static std::function<void()> handler;
    return handler;
}
}  // namespace

bool page_upright() { return upright; }

void set_page_state(std::function<std::string()> state) { state_source() = std::move(state); }

void set_page_hidden_handler(std::function<void()> on_hidden) { hidden_handler() = std::move(on_hidden); }

void set_page_probes(std::function<std::string(float, float)> widget_at, std::function<std::string()> texts) {
    // Both probes are replaced together; passing an empty function clears that one.
    page_probes() = {std::move(widget_at), std::move(texts)};
}

#ifdef __EMSCRIPTEN__
std::string page_save_dir() { return "/saved"; }

bool page_storage_elsewhere() {
    // A page that never sets `savedFolderHeld` counts as having its storage elsewhere.
    return EM_ASM_INT({ return Module.savedFolderHeld ? 0 : 1; }) != 0;
}

void store_page_files() {
    EM_ASM({
        if (Module.storeSavedFiles) Module.storeSavedFiles();
    });
}

void tell_page_ended(int code) {
    EM_ASM(
        {
            if (Module.onExit) Module.onExit($0);
        },
        code);
}

void tell_page_bare_start(bool bare) {
    // -1 equals neither 0 nor 1, so the first call gets through; after that only changes do:
    // false, false, true tells the page twice.
    static int told = -1;
    if (told == int(bare)) return;
    told = int(bare);
    EM_ASM(
        {
            if (Module.onBareStart) Module.onBareStart($0 ? true : false);
        },
        told);
}

extern "C" EMSCRIPTEN_KEEPALIVE void chromafall_set_upright(int on) { upright = on != 0; }

// The screen's safe area (notches, rounded corners), in the canvas's pixels at each edge.
extern "C" EMSCRIPTEN_KEEPALIVE void chromafall_set_safe_insets(float left, float top, float right, float bottom) {
    canvas::set_safe_insets({left, top, right, bottom});
}

// The page's visibility event said it is hidden: handled now, not in a frame that would only come
// once it is shown again.
extern "C" EMSCRIPTEN_KEEPALIVE void chromafall_page_hidden() {
    // Calling an empty std::function would throw, hence the test first.
    if (hidden_handler()) hidden_handler()();
}

extern "C" EMSCRIPTEN_KEEPALIVE void chromafall_flush() {
    if (settings().is_open()) settings().flush();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* chromafall_widget_at(float x, float y) {
    // Static so the returned pointer outlives the call; the next call overwrites the text, so the
    // page has to copy it before then.
    static std::string text;
    text = page_probes().widget_at ? page_probes().widget_at(x, y) : std::string();
    return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* chromafall_texts() {
    static std::string text;
    text = page_probes().texts ? page_probes().texts() : std::string("[]");
    return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* chromafall_state() {
    static std::string text;
    text = state_source() ? state_source()() : std::string("{}");
    return text.c_str();
}
#else
std::string page_save_dir() { return {}; }
bool page_storage_elsewhere() { return false; }
void store_page_files() {}
void tell_page_ended(int) {}
void tell_page_bare_start(bool) {}
#endif

}  // namespace engine
