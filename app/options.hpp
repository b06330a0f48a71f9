#pragma once
// The command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct options {
    bool headless = false;
    bool help = false;
    bool dev = false;
    bool gallery = false;
    int gallery_page = 0;  // the gallery's first page, 0-based
    std::uint64_t seed = 0;
    bool seed_given = false;
    std::optional<double> seconds;
    std::optional<std::uint64_t> ticks;
    std::string save_dir;
    std::string log_file;
    bool log_time = false;
    bool log_progress = false;  // a line each time the saved progress changes
    int log_stats = 0;  // seconds of game time between lines of live objects and heap; 0: none
    bool verbose = false;  // every log line on the terminal, not just warnings
    std::string screenshot;
    std::vector<std::uint64_t> screenshot_ticks{0};  // rising
    /// Where the screenshot of `tick` goes.
    std::string screenshot_file(std::uint64_t tick) const;
    std::string dump_state;
    int quick_play = 0;  // role 1..4, 0: none
    std::string bot;
    std::string board;  // a board layout file
    std::string board_url;  // the leaderboard's server (--board http://... or https://...)
    std::optional<std::string> daily;  // play this day's daily challenge at once (YYYY-MM-DD)
    std::string record;
    std::string replay;
    bool replay_best = false;  // play the kept best run back, then end
    std::string match_script;  // played in the first match, beside the devices
    std::string adverts;  // the desktop advert stand-in: grant, deny or never; empty: off
    int fps = 0;  // windowed: cap on drawn frames per second (0: the display's rate)
    int window_w = 0, window_h = 0;  // the window's size in points (0: 1280 × 720)
};

/// Parses argv; on bad input fills `error` with a message for the player and returns nothing.
std::optional<options> parse_options(const std::vector<std::string>& args, std::string& error);

/// The text of --help.
std::string help_text();

}  // namespace app
