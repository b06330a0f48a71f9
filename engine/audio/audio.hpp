#pragma once
// The game's sound: one mixer of 16 channels, clips registered by name, a master volume and a
// global pause. Without a sound device (CI, headless) everything runs silently with the same
// state: sources report playing, volumes and positions exactly as they would with sound.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/audio/pcm.hpp"

namespace engine::audio {

/// Mixer channels; a looping source holds one, each one-shot takes a free one while it plays.
constexpr int channel_count = 16;

struct open_options {
    /// SDL audio driver to try first; empty: SDL's choice (SDL_AUDIODRIVER, then its default).
    std::string driver;
    /// Tried when the first open fails; empty: go silent at once.
    std::string fallback_driver = "dummy";
};

/// Opens the mixer (44.1 kHz, stereo, 16-bit, 16 channels), falling back to the fallback driver
/// and then to silence. Clips added before are loaded now, and looping voices started before are
/// handed to the mixer (from their start). Returns true if sound can be heard.
/// Owns SDL's audio subsystem: the app must not init or quit it itself.
bool open(const open_options& options = {});
/// No device at all (the `--headless` run); the API keeps its state.
void open_silent();
/// Stops every voice, frees every clip and returns to the state before `open` (master volume 1,
/// not paused). Call before SDL_Quit.
void close();
/// True when nothing can be heard: silent mode, or never opened.
bool silent();
/// The SDL driver in use ("pulseaudio", "dummy", ...); empty when silent.
std::string driver_name();

/// Registers a clip under `name`, replacing one of the same name (voices playing it stop).
/// With a device the clip is converted and cached at once; the copy is freed by `close`.
void add_clip(std::string name, const pcm_clip& clip);
/// Registers a clip whose sound is still being made: its voices start, run and end by `seconds`
/// exactly as a clip's added whole (nothing the game sees depends on when the sound comes), and
/// are silent until `supply_clip` brings it. Replaces a clip of the same name.
void announce_clip(std::string name, double seconds);
/// The sound of an announced clip, into the mixer; voices and the length stay as they are, and a
/// looping voice of it already on is heard from then on (from the clip's start). False when no
/// clip of that name was announced or added.
bool supply_clip(std::string_view name, const pcm_clip& clip);
/// The clip's sound is in place: added whole, or announced and supplied.
bool clip_supplied(std::string_view name);
/// A clip of that name was added or announced since the last `close`.
bool has_clip(std::string_view name);
/// Seconds; 0 for an unknown clip.
double clip_length(std::string_view name);

/// Marks a clip as one the music makes way for: while a one-shot of it plays, every looping voice
/// is lowered smoothly in the mixer (only what is heard changes: volumes read the same). Kept
/// across `add_clip` of the same name, forgotten by `close`.
void set_foreground(std::string_view clip, bool on = true);
/// Marked by `set_foreground`.
bool foreground(std::string_view clip);

/// 0..1 (clamped), applied to every channel at once.
void set_master_volume(float v);
/// The master volume as last set (1 after `close`).
float master_volume();

/// Who asked for a pause: the game's own (pause menu) and the app's suspension (background,
/// minimised) are kept apart so that ending one never ends the other.
enum class pause_reason : std::uint8_t { game, suspended };
/// While any reason holds, every voice stops where it is and no position advances; voices
/// started meanwhile begin when the last reason is lifted.
void set_paused(bool on, pause_reason why = pause_reason::game);
/// That reason holds (the game's own pause unless told).
bool paused(pause_reason why = pause_reason::game);
/// Some reason holds.
bool paused_for_any_reason();

/// Channels with a voice on them (same count with or without a device).
int voices_playing();
/// Channels the mixer is really mixing (0 when silent); for tests.
int mixer_channels_playing();

/// Test probe on the mixed output (Mix_SetPostMix): the largest absolute sample and the number of
/// stereo frames seen since the last reset. Readings are updated from the audio thread.
/// See `set_postmix_probe`.
struct probe_reading {
    int peak = 0;
    std::uint64_t frames = 0;
};
/// Installs (or removes) the probe on the open mixer; readings start from zero. `close` removes it.
void set_postmix_probe(bool on);
/// What the mixer produced since the last reset.
probe_reading read_postmix_probe();
/// Starts a new reading: peak and frames back to 0.
void reset_postmix_probe();

}  // namespace engine::audio
