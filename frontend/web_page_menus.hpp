#pragma once
// The start screen as a web page shows it: a page is left by its browser, never from inside it.
namespace engine {
class button;
}

namespace game {

/// No QUIT in the start screen's lower row: SHOP and HOW TO share the row between them.
void web_page_start_row(engine::button& shop, engine::button& info, engine::button& quit);

}  // namespace game
