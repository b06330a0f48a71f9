#pragma once
// Every sound effect and music loop of the game, synthesized in the background (on first use, or
// from `start_making` on) and kept for the rest of the run. They are made at the mixer's rate,
// 44100 Hz: effects mono peaking near -3 dBFS; music loops stereo, a little quieter (near
// -6 dBFS), looping seamlessly end to start.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/pcm.hpp"

namespace content::sound {

/// Starts making every clip in the background, if that is not under way: the effects on one
/// thread, each music loop on a thread of its own. A windowed run calls it first of all, so that
/// the sound is being made while the window opens.
void start_making();
/// The clip called `name`, waiting for it while it is being made (and starting that if need be);
/// throws std::out_of_range naming it if there is none.
const engine::pcm_clip& clip(std::string_view name);
/// The clip has been made: `clip` returns at once.
bool ready(std::string_view name);
/// Seconds. A music loop's length is known before it is made; an effect's is learned by making it
/// (the effects wait, and they take a few milliseconds). Throws std::out_of_range as `clip` does.
double length(std::string_view name);
bool has_clip(std::string_view name);
/// All clip names: the effects, then the music loops, always in the same order.
const std::vector<std::string>& clip_names();
bool is_music(std::string_view name);
/// The effects the music makes way for while they play: being hurt, dying, a new best score.
const std::vector<std::string>& foreground_clips();

/// The tempo and length of a music loop, for anything that wants to move to the beat.
struct loop_timing {
    double bpm = 0.0;  // the tempo the loop really keeps
    int beats_per_bar = 4;
    int bars = 0;
    double seconds = 0.0;  // the loop's length, exactly as made
    double beats() const { return double(beats_per_bar) * bars; }
};
/// Throws std::out_of_range if `name` is not a music loop.
loop_timing music_timing(std::string_view name);

namespace detail {
/// Synthesizes every clip afresh, in clip_names() order (what the cache is filled from).
std::vector<engine::pcm_clip> build_all();
}  // namespace detail

}  // namespace content::sound
