#pragma once
// A small PNG writer for generated pictures (art sheets, screenshots). No external library.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/image.hpp"

namespace engine {

/// The complete PNG file for an image: 8-bit RGBA, no interlace, zlib stream of stored blocks.
std::vector<std::uint8_t> encode_png(const image& img);

/// Writes the image as a PNG file. False if the image is empty or the file cannot be written.
bool write_png(const std::string& path, const image& img);

/// CRC-32 (ISO 3309, as PNG chunks use it) and Adler-32 (as zlib uses it), exposed for tests.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
std::uint32_t adler32(const std::uint8_t* data, std::size_t size, std::uint32_t adler = 1);

}  // namespace engine
