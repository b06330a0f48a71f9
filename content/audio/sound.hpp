#pragma once
// Every sound effect and music loop of the game, synthesized on first use and kept for the
// rest of the run. Effects are 22050 Hz mono peaking near -3 dBFS; music loops are 22050 Hz
// stereo, a little quieter (near -6 dBFS), and loop seamlessly end to start.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/pcm.hpp"

namespace content::sound {

/// The clip called `name`; throws std::out_of_range naming it if there is none.
const engine::pcm_clip& clip(std::string_view name);
bool has_clip(std::string_view name);
/// All clip names: the effects, then the music loops, always in the same order.
const std::vector<std::string>& clip_names();
bool is_music(std::string_view name);

/// The tempo and length of a music loop, for anything that wants to move to the beat.
struct loop_timing {
    double bpm = 0.0;  // the tempo the loop really keeps
    int beats_per_bar = 4;
    int bars = 0;
    double beats() const { return double(beats_per_bar) * bars; }
};
/// Throws std::out_of_range if `name` is not a music loop.
loop_timing music_timing(std::string_view name);

namespace detail {
/// Synthesizes every clip afresh, in clip_names() order (what the cache is filled from).
std::vector<engine::pcm_clip> build_all();
}  // namespace detail

}  // namespace content::sound
