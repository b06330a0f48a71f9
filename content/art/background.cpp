#include "content/art/builders.hpp"

namespace content::art {
void build_background(sprite_book&) {}
}  // namespace content::art
