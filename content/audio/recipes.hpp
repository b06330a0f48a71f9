#pragma once
// The recipes the catalogue is built from: one function per clip.
#include <string_view>
#include <vector>

#include "content/audio/sound.hpp"
#include "engine/audio/pcm.hpp"

namespace content::sound {

struct effect_recipe {
    std::string_view name;
    engine::pcm_clip (*make)();
};

struct music_recipe {
    std::string_view name;
    loop_timing timing;
    engine::pcm_clip (*make)();
};

const std::vector<effect_recipe>& effect_recipes();
const std::vector<music_recipe>& music_recipes();

}  // namespace content::sound
