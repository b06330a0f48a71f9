#include "content/art/builders.hpp"

namespace content::art {
void build_items(sprite_book&) {}
}  // namespace content::art
