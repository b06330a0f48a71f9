#pragma once
// What a benchmark of the whole game sets up first, as a headless run does: no log on the
// terminal, saved settings in a folder of its own, silent audio.
#include <filesystem>
#include <string>

#include "engine/audio/audio.hpp"
#include "engine/core/log.hpp"
#include "engine/store/settings_store.hpp"

inline void open_headless_game(const std::string& save_folder) {
    engine::log::to_stderr(false);
    const auto dir = std::filesystem::temp_directory_path() / save_folder;
    std::filesystem::create_directories(dir);
    engine::settings().open(dir.string());
    engine::audio::open_silent();
}
