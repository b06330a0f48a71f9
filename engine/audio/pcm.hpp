#pragma once
// Sound in memory: the form in which synthesized clips and music reach the mixer.
#include <cstdint>
#include <vector>

namespace engine {

/// Signed 16-bit samples, interleaved when there are two channels.
struct pcm_clip {
    int sample_rate = 44100;
    int channels = 1;
    std::vector<std::int16_t> samples;

    /// Length in seconds.
    double duration() const {
        return channels > 0 && sample_rate > 0 ? double(samples.size()) / channels / sample_rate : 0.0;
    }
};

/// The clip as a RIFF/WAVE file in memory (PCM, 16 bits).
std::vector<std::uint8_t> to_wav(const pcm_clip& clip);

}  // namespace engine
