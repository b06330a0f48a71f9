#pragma once
#include "engine/core/scene.hpp"

namespace app {
/// A review screen of every sprite, animation, banner, UI widget and a sample of every text.
void build_gallery(engine::scene& s);
}
