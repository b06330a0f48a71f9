#pragma once
// PNG files of generated pictures (art sheets, screenshots), through SDL2_image.
#include <optional>
#include <string>

#include "engine/render/image.hpp"

namespace engine {

/// Writes the image as a compressed 8-bit RGBA PNG. False if the image is empty or the file
/// cannot be written.
bool write_png(const std::string& path, const image& img);

/// Reads a PNG (or any picture SDL2_image knows) as RGBA; nothing if it cannot be read.
std::optional<image> read_png(const std::string& path);

}  // namespace engine
