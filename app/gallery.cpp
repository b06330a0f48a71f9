#include "app/gallery.hpp"

#include "content/main_scene.hpp"

namespace app {
void build_gallery(engine::scene& s) { content::register_assets(); (void)s; }
}  // namespace app
