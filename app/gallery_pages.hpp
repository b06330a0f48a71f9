#pragma once
// The pages of the gallery, each built under its own root by one function.
#include <span>

#include "app/gallery_layout.hpp"

namespace app::gallery {

struct page_entry {
    const char* title;  ///< shown in the title bar after "Gallery N/M: "
    void (*build)(page& p);
};

/// Every page in order.
std::span<const page_entry> pages();

/// The top edge of a page's content, under the title bar.
constexpr float content_top = 660;

void build_blocks_and_items(page& p);
void build_characters(page& p);
void build_effects(page& p);
void build_banners_and_scenery(page& p);
void build_ui(page& p);
/// The start screen's, shop's, role screen's and game-over panel's own pieces.
void build_menu_pieces(page& p);
void build_texts(page& p);

}  // namespace app::gallery
