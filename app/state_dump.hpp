#pragma once
#include <string>

namespace engine {
class scene;
class ui_system;
class pointer_widget;
struct draw_list;
}  // namespace engine

namespace app {
/// A JSON summary of the running game: clock, live objects, mode, score, gold, blocks by kind.
/// With `ui`, also whether the start screen shows with nothing over it (`bare_start`).
std::string dump_state_json(engine::scene& s, const engine::ui_system* ui = nullptr);
/// The start screen is on show, settled, with no window, panel or screen over it.
bool bare_start_screen(engine::scene& s, const engine::ui_system& ui);
/// The names of the widget's object and its parents, "Canvas/shop/window/card1/get"; "" for none.
std::string widget_path(const engine::pointer_widget* w);
/// The texts of a frame's UI items as JSON: [{"text": ..., "px": glyph height in target pixels}].
std::string ui_texts_json(const engine::draw_list& items);
}  // namespace app
