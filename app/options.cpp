#include "app/options.hpp"

#include "app/bot.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace app {

namespace {

bool parse_u64(const std::string& s, std::uint64_t& out) {
    if (s.empty() || s[0] == '-' || s[0] == '+') return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool parse_seconds(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out) && out >= 0;
}

}  // namespace

std::string help_text() {
    std::string bots;
    for (const auto& [name, what] : bot_names()) bots += "                         " + name + ": " + what + "\n";
    return "Chromafall: survive the falling blocks.\n"
           "\n"
           "Usage: chromafall [options]\n"
           "\n"
           "  --help               this text\n"
           "  --headless           no window and no sound device; ticks run as fast as possible\n"
           "  --seed N             seeds every random draw of the game (reproducible runs)\n"
           "  --seconds S          run S seconds of game time (fractions allowed), then exit\n"
           "  --ticks N            run N ticks (1/60 s each), then exit\n"
           "  --save-dir DIR       where saved progress lives (default: the user's data folder)\n"
           "  --dev                development shortcuts (keys R Y N M T G P Q I)\n"
           "  --log FILE           write every log line to FILE\n"
           "  --log-time           start each log line with [tick N t=S.SSS]\n"
           "  --screenshot FILE    save what is drawn as a PNG (with --at-tick N; default tick 0)\n"
           "  --at-tick N[,N...]   the tick of --screenshot; with several ticks, each picture is\n"
           "                       FILE with -TICK before its extension (shot-120.png)\n"
           "  --dump-state FILE    on exit, write a JSON summary of the game\n"
           "  --quick-play ROLE    (development) start a match with role 1..4 at once, as the role\n"
           "                       screen's start button would; unlocks and saves nothing\n"
           "  --board FILE         (development) open the match on the blocks laid out in FILE\n"
           "  --gallery            show every sprite, animation, banner, widget and text sample\n"
           "  --gallery-page N     open the gallery on page N (0-based; arrows turn pages)\n"
           "  --bot NAME           an automated player:\n" + bots +
           "  --record FILE        write every input of the run to FILE (an input script)\n"
           "  --replay FILE        play the input script FILE instead of the devices\n"
           "  --fps N              (windowed) draw at most N frames a second, as a display of that rate\n";
}

std::string options::screenshot_file(std::uint64_t tick) const {
    if (screenshot_ticks.size() <= 1) return screenshot;
    const std::size_t slash = screenshot.find_last_of('/');
    const std::size_t dot = screenshot.find_last_of('.');
    const std::size_t cut = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : screenshot.size();
    return screenshot.substr(0, cut) + "-" + std::to_string(tick) + screenshot.substr(cut);
}

std::optional<options> parse_options(const std::vector<std::string>& args, std::string& error) {
    options o;
    auto value = [&](std::size_t& i, const std::string& name) -> const std::string* {
        if (i + 1 >= args.size()) {
            error = name + " needs a value";
            return nullptr;
        }
        return &args[++i];
    };
    bool at_tick_given = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const std::string* v = nullptr;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--dev") {
            o.dev = true;
        } else if (a == "--gallery") {
            o.gallery = true;
        } else if (a == "--log-time") {
            o.log_time = true;
        } else if (a == "--seed") {
            if (!(v = value(i, a))) return std::nullopt;
            if (!parse_u64(*v, o.seed)) {
                error = "--seed needs a whole number 0 or more, not '" + *v + "'";
                return std::nullopt;
            }
            o.seed_given = true;
        } else if (a == "--seconds") {
            if (!(v = value(i, a))) return std::nullopt;
            double s = 0;
            // At least one tick of 1/60 s: shorter would run nothing.
            if (!parse_seconds(*v, s) || s < 0.5 / 60) {
                error = "--seconds needs a number of seconds, at least 1/60, not '" + *v + "'";
                return std::nullopt;
            }
            o.seconds = s;
        } else if (a == "--ticks") {
            if (!(v = value(i, a))) return std::nullopt;
            std::uint64_t n = 0;
            if (!parse_u64(*v, n) || n == 0) {
                error = a + " needs a whole number 1 or more, not '" + *v + "'";
                return std::nullopt;
            }
            o.ticks = n;
        } else if (a == "--at-tick") {
            if (!(v = value(i, a))) return std::nullopt;
            o.screenshot_ticks.clear();
            std::size_t from = 0;
            while (true) {
                const std::size_t comma = v->find(',', from);
                const std::string part = v->substr(from, comma == std::string::npos ? std::string::npos : comma - from);
                std::uint64_t n = 0;
                if (!parse_u64(part, n) || (!o.screenshot_ticks.empty() && n <= o.screenshot_ticks.back())) {
                    error = a + " needs whole numbers 0 or more, rising and separated by commas, not '" + *v + "'";
                    return std::nullopt;
                }
                o.screenshot_ticks.push_back(n);
                if (comma == std::string::npos) break;
                from = comma + 1;
            }
            at_tick_given = true;
        } else if (a == "--fps") {
            if (!(v = value(i, a))) return std::nullopt;
            std::uint64_t fps = 0;
            if (!parse_u64(*v, fps) || fps < 1 || fps > 1000) {
                error = "--fps needs a rate from 1 to 1000, not '" + *v + "'";
                return std::nullopt;
            }
            o.fps = int(fps);
        } else if (a == "--gallery-page") {
            if (!(v = value(i, a))) return std::nullopt;
            std::uint64_t page = 0;
            if (!parse_u64(*v, page) || page > 1000) {
                error = "--gallery-page needs a page number 0 or more, not '" + *v + "'";
                return std::nullopt;
            }
            o.gallery = true;
            o.gallery_page = int(page);
        } else if (a == "--quick-play") {
            if (!(v = value(i, a))) return std::nullopt;
            std::uint64_t role = 0;
            if (!parse_u64(*v, role) || role < 1 || role > 4) {
                error = "--quick-play needs a role from 1 to 4, not '" + *v + "'";
                return std::nullopt;
            }
            o.quick_play = int(role);
        } else if (a == "--save-dir" || a == "--log" || a == "--screenshot" || a == "--dump-state" || a == "--bot" ||
                   a == "--board" || a == "--record" || a == "--replay") {
            if (!(v = value(i, a))) return std::nullopt;
            if (v->empty()) {
                error = a + " needs a non-empty value";
                return std::nullopt;
            }
            if (a == "--save-dir") o.save_dir = *v;
            if (a == "--log") o.log_file = *v;
            if (a == "--screenshot") o.screenshot = *v;
            if (a == "--dump-state") o.dump_state = *v;
            if (a == "--bot") o.bot = *v;
            if (a == "--board") o.board = *v;
            if (a == "--record") o.record = *v;
            if (a == "--replay") o.replay = *v;
        } else {
            error = "unknown option '" + a + "' (see --help)";
            return std::nullopt;
        }
    }
    if (at_tick_given && o.screenshot.empty()) {
        error = "--at-tick needs --screenshot FILE";
        return std::nullopt;
    }
    return o;
}

}  // namespace app
