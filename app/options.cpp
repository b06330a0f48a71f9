/*
 * Turns the command-line arguments into one options value, or into an error text for the terminal.
 * A single function declares each option on a CLI11 parser and binds it to a variable, and both
 * the help text and the real parse go through it, so the two can't drift apart. Rules about one
 * value, and simple conflicts between options, are enforced while CLI11 parses. Values taken as
 * text, and rules that depend on a combined result, are settled after the parse, in an order that
 * matters.
 */
#include "app/options.hpp"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <cmath>

#include "app/bot.hpp"
#include "app/plain_number.hpp"
#include "records/daily.hpp"

namespace app {

namespace {

// On failure `out` keeps its old value, so callers must look at the result before using it.
bool parse_u64(const std::string& s, std::uint64_t& out) {
    const auto n = plain_whole(s);
    if (n) out = *n;
    return n.has_value();
}

// "1024x768": two plain whole numbers within the limits.
bool parse_window(const std::string& v, int& w, int& h) {
    // For "1024x768" x is 4, which leaves "1024" and "768" to be read on their own. A capital X
    // separates as well.
    const std::size_t x = v.find_first_of("xX");
    if (x == std::string::npos) return false;
    const auto width = plain_whole(std::string_view(v).substr(0, x));
    const auto height = plain_whole(std::string_view(v).substr(x + 1));
    // The null tests come first because the comparisons dereference both numbers. The limits are
    // inclusive, and they also guarantee that the casts to int below lose nothing. `w` and `h` are
    // written only once everything has passed.
    if (!width || !height || *width < 320 || *height < 240 || *width > 7680 || *height > 4320) return false;
    w = int(*width);
    h = int(*height);
    return true;
}

// "120" or "120,600,900": rising whole numbers.
bool parse_ticks(const std::string& v, std::vector<std::uint64_t>& out) {
    // Each round reads the text up to the next comma, and the round that finds no comma is the
    // last. "120,600" gives 120 with `from` moving to 4, then 600. A failure part way leaves the
    // ticks read so far in `out`.
    out.clear();
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = v.find(',', from);
        std::uint64_t n = 0;
        if (!parse_u64(v.substr(from, comma == std::string::npos ? std::string::npos : comma - from), n)) return false;
        // Equal ticks are refused too: "120,120" fails, which also keeps the picture names made
        // from the ticks distinct.
        if (!out.empty() && n <= out.back()) return false;
        out.push_back(n);
        if (comma == std::string::npos) return true;
        from = comma + 1;
    }
}

// Builds a range check, both ends included, that vets the text only; CLI11 converts it into the
// bound variable itself. An empty result means accepted, anything else is the complaint: with 1 to
// 4, "5" gives "needs a role from 1 to 4, not '5'". The lambda copies its captures because it runs
// long after this call has returned.
CLI::Validator whole(std::uint64_t lo, std::uint64_t hi, const std::string& what) {
    return CLI::Validator(
        [=](std::string& v) -> std::string {
            std::uint64_t n = 0;
            if (parse_u64(v, n) && n >= lo && n <= hi) return {};
            return "needs " + what + ", not '" + v + "'";
        },
        "");
}

// Stops an argument given as empty quotes. parse_options, for one, reads an empty board as no
// board file.
const CLI::Validator non_empty(
    [](std::string& v) -> std::string { return v.empty() ? "needs a non-empty value" : std::string{}; }, "");

/// Every option, bound to `o`. `seconds` and `at_tick` are read as text and checked after.
void define(CLI::App& cli, options& o, std::string& seconds, std::string& at_tick, std::string& window_size,
            bool& daily, std::string& date) {
    // One line per bot, added to the help of --bot. The list only informs: the check on that
    // option asks for a non-empty name and doesn't compare it with these.
    std::string bots;
    for (const auto& [name, what] : bot_names()) bots += "\n" + name + ": " + what;
    cli.set_help_flag("-h,--help", "this text");
    cli.get_formatter()->column_width(26);
    cli.add_flag("--headless", o.headless, "no window and no sound device; ticks run as fast as possible");
    cli.add_option("--seed", o.seed, "seeds every random draw of the game (reproducible runs)")
        ->check(whole(0, UINT64_MAX, "a whole number 0 or more"))
        ->type_name("N");
    auto* in_seconds = cli.add_option("--seconds", seconds, "run S seconds of game time (fractions allowed), then exit")
                           ->type_name("S");
    cli.add_option("--ticks", o.ticks, "run N ticks (1/60 s each), then exit")
        ->check(whole(1, UINT64_MAX, "a whole number 1 or more"))
        ->excludes(in_seconds)
        ->type_name("N");
    cli.add_option("--save-dir", o.save_dir, "where saved progress lives (default: the user's data folder)")
        ->check(non_empty)
        ->type_name("DIR");
    cli.add_flag("--dev", o.dev, "development shortcuts (keys R Y N M T G P Q I)");
    cli.add_option("--log", o.log_file,
                   "write every log line to FILE ('-': the terminal); by default they go to logs/chromafall.log "
                   "in the data folder (the three runs before kept as .1 to .3) and the terminal shows warnings "
                   "only")
        ->check(non_empty)
        ->type_name("FILE");
    cli.add_flag("--verbose", o.verbose, "every log line on the terminal too, not just warnings");
    cli.add_flag("--log-time", o.log_time, "start each log line with [tick N t=S.SSS]");
    cli.add_flag("--log-progress", o.log_progress,
                 "log the saved gold, best score and heroes whenever they change, with the wall clock's time "
                 "(for kill tests)");
    cli.add_option("--log-stats", o.log_stats,
                   "every S seconds of game time, log the live objects and the heap in use (for soak tests)")
        ->check(whole(1, 86400, "a whole number of seconds from 1 to 86400"))
        ->type_name("S");
    auto* shot =
        cli.add_option("--screenshot", o.screenshot, "save what is drawn as a PNG (with --at-tick N; default tick 0)")
            ->check(non_empty)
            ->type_name("FILE");
    // Kept as text with no check here; parse_options splits it into rising ticks. It is refused
    // unless --screenshot is given too.
    cli.add_option("--at-tick", at_tick,
                   "the tick of --screenshot; with several ticks, each picture is FILE with -TICK before its "
                   "extension (shot-120.png)")
        ->needs(shot)
        ->type_name("N[,N...]");
    cli.add_option("--dump-state", o.dump_state, "on exit, write a JSON summary of the game")
        ->check(non_empty)
        ->type_name("FILE");
    cli.add_option("--quick-play", o.quick_play,
                   "(development) start a match with role 1..4 at once, as the role screen's start button would; "
                   "unlocks and saves nothing")
        ->check(whole(1, 4, "a role from 1 to 4"))
        ->type_name("ROLE");
    cli.add_option("--board", o.board,
                   "the leaderboard's server when the value starts with http:// or https:// (kept in the save "
                   "folder for the next runs); otherwise (development) open the match on the blocks "
                   "laid out in FILE (without --quick-play: the first match started from the menus)")
        ->check(non_empty)
        ->type_name("URL|FILE");
    // Bound to a separate bool because `o.daily` holds the day itself as text, which parse_options
    // fills in.
    cli.add_flag("--daily", daily,
                 "start today's daily challenge (UTC) at once, as --quick-play starts a match, with the hero of "
                 "--quick-play (default the knight); its random draws come from the day alone, whatever --seed says");
    // The check only proves that the day can be parsed; the text as typed is what gets stored.
    cli.add_option("--date", date, "with --daily or alone: play the daily challenge of that day instead of today's")
        ->check(CLI::Validator(
            [](std::string& v) -> std::string {
                return game::daily_date::parse(v) ? std::string{} : "needs a day as YYYY-MM-DD, not '" + v + "'";
            },
            ""))
        ->type_name("YYYY-MM-DD");
    cli.add_flag("--gallery", o.gallery, "show every sprite, animation, banner, widget and text sample");
    // Giving a page is enough to open the gallery: the callback sets the same field as --gallery.
    cli.add_option("--gallery-page", o.gallery_page, "open the gallery on page N (0-based; arrows turn pages)")
        ->check(whole(0, 1000, "a page number 0 or more"))
        ->type_name("N")
        ->each([&o](const std::string&) { o.gallery = true; });
    cli.add_option("--bot", o.bot, "an automated player:" + bots)->check(non_empty)->type_name("NAME");
    cli.add_option("--record", o.record, "write every input of the run to FILE (an input script)")
        ->check(non_empty)
        ->type_name("FILE");
    cli.add_option("--replay", o.replay, "play the input script FILE instead of the devices")
        ->check(non_empty)
        ->type_name("FILE");
    // Excluding by name looks the other option up at once and throws if it isn't declared yet, so
    // this must stay below --replay, --quick-play, --bot and --gallery.
    cli.add_flag("--replay-best", o.replay_best,
                 "play the best run kept in the save folder back, as the start screen's WATCH BEST RUN does, "
                 "and end once it has shown its score (exit 1 if it no longer plays the same); saves nothing")
        ->excludes("--replay")
        ->excludes("--quick-play")
        ->excludes("--bot")
        ->excludes("--gallery");
    cli.add_option("--match-script", o.match_script,
                   "play the input script FILE in the first match, its ticks counted from the match's start, "
                   "beside the devices (the menus before it are played by hand)")
        ->check(non_empty)
        ->type_name("FILE");
    cli.add_option("--adverts", o.adverts,
                   "(desktop) a stand-in for the phone's rewarded videos, which answers unlocks and revives "
                   "as the host would: grant (watched to the end), deny (closed early), never (no answer); "
                   "without it a window shows a short card in place of each video and grants it, and a "
                   "headless run only logs")
        ->check(CLI::IsMember({"grant", "deny", "never"}))
        ->type_name("MODE");
    // The numbers read by this check are thrown away. It exists to report a bad size with the
    // other parse errors; parse_options reads the text again for the real fields.
    cli.add_option("--window", window_size,
                   "the window's size, e.g. 1024x768 (default 1280x720); headless, the size of --screenshot's picture")
        ->check(CLI::Validator(
            [](std::string& v) -> std::string {
                int w = 0, h = 0;
                if (parse_window(v, w, h)) return {};
                return "needs WIDTHxHEIGHT from 320x240 to 7680x4320, not '" + v + "'";
            },
            ""))
        ->type_name("WxH");
    cli.add_option("--fps", o.fps, "(windowed) draw at most N frames a second, as a display of that rate")
        ->check(whole(1, 1000, "a rate from 1 to 1000"))
        ->type_name("N");
}

}  // namespace

// Nothing is parsed here, so the bound variables are placeholders. They are declared before the
// parser because it keeps references to them.
std::string help_text() {
    options o;
    std::string seconds, at_tick, window_size, date;
    bool daily = false;
    CLI::App cli{"Chromafall: survive the falling blocks.", "chromafall"};
    define(cli, o, seconds, at_tick, window_size, daily, date);
    return cli.help();
}

// With no tick or one tick the name is used as given. Otherwise the tick goes before the
// extension: "shots/a.png" at 120 becomes "shots/a-120.png". A dot counts only after the last
// slash, so "out.d/shot" becomes "out.d/shot-120".
std::string options::screenshot_file(std::uint64_t tick) const {
    if (screenshot_ticks.size() <= 1) return screenshot;
    const std::size_t slash = screenshot.find_last_of('/');
    const std::size_t dot = screenshot.find_last_of('.');
    const std::size_t cut =
        dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : screenshot.size();
    return screenshot.substr(0, cut) + "-" + std::to_string(tick) + screenshot.substr(cut);
}

// `args` must not include the program name, as CLI11 would take it for an argument. On failure the
// result is empty and `error` is filled; on success, a request for help included, `error` is left
// alone.
std::optional<options> parse_options(const std::vector<std::string>& args, std::string& error) {
    options o;
    std::string seconds, at_tick, window_size, date;
    bool daily = false;
    CLI::App cli{"Chromafall: survive the falling blocks.", "chromafall"};
    define(cli, o, seconds, at_tick, window_size, daily, date);
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
    try {
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // Asking for help counts as success and skips the checks below, so the caller should look
        // at `help` before the other fields.
        o.help = true;
        return o;
    } catch (const CLI::ParseError& e) {
        error = std::string(e.what()) + " (see --help)";
        return std::nullopt;
    }
    // Tells a seed that was typed from the default, even when both are the same number.
    o.seed_given = cli.count("--seed") > 0;
    // A date alone is enough to choose the daily challenge, and it wins over today when both
    // options are given.
    if (daily || !date.empty()) o.daily = date.empty() ? game::daily_date::today().text() : date;
    // One option serves two purposes, told apart by its prefix. The clear is needed because a
    // moved-from string has no guaranteed content, and the test of `board` below must find it
    // empty: --daily with a server address is allowed, with a block file it isn't.
    if (o.board.starts_with("http://") || o.board.starts_with("https://"))
        o.board_url = std::move(o.board), o.board.clear();
    // Tests the results rather than the flags, so --date with --gallery-page is refused just like
    // --daily with --gallery.
    if (o.daily && (o.replay_best || o.gallery)) {
        error = "--daily cannot be played with --replay-best or --gallery";
        return std::nullopt;
    }
    if (o.daily && !o.board.empty()) {
        error = "--daily plays its day's own floor: it takes no --board FILE";
        return std::nullopt;
    }
    // The result can be ignored because the option's own check has already accepted this text.
    // Without the option the default size stays.
    if (cli.count("--window")) parse_window(window_size, o.window_w, o.window_h);
    if (cli.count("--seconds")) {
        // At least one tick of 1/60 s: shorter would run nothing.
        const auto s = plain_decimal(seconds, false, true);
        // 1/60 is about 0.0167, so 0.01 is refused and 0.02 passes.
        if (!s || *s < 1.0 / 60) {
            error = "--seconds needs a number of seconds, at least 1/60, not '" + seconds + "'";
            return std::nullopt;
        }
        o.seconds = *s;
    }
    // Ticks left behind by a failed read go no further, since the whole options value is dropped
    // with them.
    if (cli.count("--at-tick") && !parse_ticks(at_tick, o.screenshot_ticks)) {
        error = "--at-tick needs whole numbers 0 or more, rising and separated by commas, not '" + at_tick + "'";
        return std::nullopt;
    }
    return o;
}

}  // namespace app
