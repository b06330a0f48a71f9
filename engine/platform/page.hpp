#pragma once
// The web page around the game: its persistent storage and what the page's scripts may ask.
// Elsewhere these do nothing.
#include <functional>
#include <string>

namespace engine {

/// The folder the page keeps in the browser's persistent storage (IndexedDB); "" outside a page.
std::string page_save_dir();

/// Another tab of the same site holds the browser's storage: this one must save nothing.
bool page_storage_elsewhere();

/// Copies the files written to `page_save_dir()` into the browser's storage, all in one
/// transaction (a reload or a closed tab finds the old files or the new ones), after putting each
/// changed file into the page's synchronous storage. Calls while a copy
/// is under way are folded into one more copy after it.
void store_page_files();

/// Tells the page the game has ended with `code` (it shows a notice in place of the game).
void tell_page_ended(int code);

/// The page is held upright on a phone (the page asks to turn it sideways); false elsewhere.
bool page_upright();

/// What the page's scripts get from `Module.chromafallWidgetAt(x, y)` (a point in the canvas's
/// pixels): the path of the widget a press there reaches, "" for none; and from
/// `Module.chromafallTexts()`: the last frame's UI texts with their heights in canvas pixels, as
/// JSON. For the browser test, which measures what a thumb and an eye get.
void set_page_probes(std::function<std::string(float x, float y)> widget_at, std::function<std::string()> texts);

/// Tells the page whether the start screen shows with nothing over it (the page's own buttons
/// show there only); said again only when it changes.
void tell_page_bare_start(bool bare);

/// What runs the moment the page is hidden (its visibility event, between two frames); nothing
/// outside a page calls it.
void set_page_hidden_handler(std::function<void()> on_hidden);

/// What the page's scripts get from `Module.chromafallState()` (the game's state as JSON, for
/// the browser test).
void set_page_state(std::function<std::string()> state);

}  // namespace engine
