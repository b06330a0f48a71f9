#include "content/art/builders.hpp"

namespace content::art {
void build_effects(sprite_book&) {}
}  // namespace content::art
