#pragma once
#include "engine/core/scene.hpp"

namespace app {

/// How many pages the gallery has.
int gallery_page_count();

/// A review screen of every sprite, animation, banner, UI widget and a sample of every text,
/// split into pages. Opens on page 0; Left/Right (or the buttons by the title) turn pages and
/// the digit keys jump to one. Call inside a tick (scene::load).
void build_gallery(engine::scene& s);
/// The same, opening on `page` (0-based, clamped into range).
void build_gallery(engine::scene& s, int page);

}  // namespace app
