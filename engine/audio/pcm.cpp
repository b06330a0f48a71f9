/*
 * Serialises a clip into one byte buffer: a 44-byte header, then the samples. The helpers write
 * integers low byte first by shifting, so the result is the same on any host byte order.
 */
#include "engine/audio/pcm.hpp"

namespace engine {
namespace {
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
void tag(std::vector<std::uint8_t>& out, const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(t[i]));
}
}  // namespace

std::vector<std::uint8_t> to_wav(const pcm_clip& clip) {
    const auto data_bytes = std::uint32_t(clip.samples.size() * 2);
    const auto channels = std::uint16_t(clip.channels);
    const auto rate = std::uint32_t(clip.sample_rate);
    std::vector<std::uint8_t> out;
    out.reserve(44 + data_bytes);
    tag(out, "RIFF");
    // This size leaves out the first 8 bytes (tag and size itself): 100 samples give 200 data
    // bytes, 236 here and 244 in all.
    put32(out, 36 + data_bytes);
    tag(out, "WAVE");
    tag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, channels);
    put32(out, rate);
    // Bytes per second: 44100 Hz stereo gives 176400.
    put32(out, rate * channels * 2);
    put16(out, std::uint16_t(channels * 2));
    put16(out, 16);
    tag(out, "data");
    put32(out, data_bytes);
    for (std::int16_t s : clip.samples) put16(out, std::uint16_t(s));
    return out;
}

}  // namespace engine
