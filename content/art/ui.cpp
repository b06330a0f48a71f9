#include "content/art/builders.hpp"

namespace content::art {
void build_ui(sprite_book&) {}
}  // namespace content::art
