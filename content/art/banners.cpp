#include "content/art/builders.hpp"

namespace content::art {
void build_banners(sprite_book&) {}
}  // namespace content::art
