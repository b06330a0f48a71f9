#pragma once
// Engine-internal: the voice table behind audio sources. A voice is one clip playing on one
// channel. Its state (playing, position, volume) is kept here in game time whether or not a
// device mixes it, so the game sees the same thing with sound and without.
#include <cstdint>
#include <string_view>

namespace engine::audio {

/// Names one voice; it goes stale (plays nothing) once the voice ends or is stopped, even if its
/// channel is reused.
struct voice_id {
    int channel = -1;
    std::uint64_t serial = 0;
};

/// Starts `clip` on a channel no voice holds; an empty id if the clip is unknown or every channel
/// is held. `volume` 0..1 before the master volume.
voice_id start_voice(std::string_view clip, bool loop, float volume);
/// Ends the voice at once (nothing for a stale id).
void stop_voice(voice_id v);
/// The voice has not ended; true through a pause.
bool voice_playing(voice_id v);
/// 0..1, before the master volume; applies at once.
void set_voice_volume(voice_id v, float volume);
/// Turning looping off lets the voice end at the end of the current pass.
void set_voice_loop(voice_id v, bool loop);
/// Seconds into the clip (wraps when looping); 0 for a stale id.
double voice_position(voice_id v);
/// Moves the voice on by `seconds` (nothing while paused); a voice that is not looping ends at
/// the end of its clip. Called once per tick by the voice's owner.
void advance_voice(voice_id v, double seconds);

}  // namespace engine::audio
