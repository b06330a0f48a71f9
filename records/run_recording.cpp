#include "records/run_recording.hpp"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstdio>

#include "engine/store/settings_format.hpp"

namespace game {
namespace {

constexpr std::string_view header = "chromafall run 1";

// The next line of `text` (without its break), or false at the end.
bool next_line(std::string_view& text, std::string_view& line) {
    // Text that ends in a break gives no extra empty line: after "a\n" nothing is left and the
    // next call returns false, with `line` untouched.
    if (text.empty()) return false;
    const std::size_t nl = text.find('\n');
    line = text.substr(0, nl);
    // Without a break `nl` is npos and `nl + 1` would wrap to 0, giving the same line for ever; so
    // the whole rest is removed.
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    return true;
}

// "word N..." with every number read into `out`; false if the line is anything else.
template <class T, std::size_t N>
bool numbers(std::string_view line, std::string_view word, T (&out)[N], int base = 10) {
    if (line.substr(0, word.size()) != word) return false;
    line.remove_prefix(word.size());
    for (T& v : out) {
        // Exactly one space stands before a number, as from_chars skips none: "check 60  0" with
        // two spaces fails.
        if (line.empty() || line.front() != ' ') return false;
        line.remove_prefix(1);
        const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), v, base);
        // A number too large for T fails here as well, through `ec`.
        if (ec != std::errc{} || end == line.data()) return false;
        line.remove_prefix(std::size_t(end - line.data()));
    }
    // Anything after the last number spoils the line, as in "role 2 x".
    return line.empty();
}

}  // namespace

std::string run_recording::serialize() const {
    std::string out(header);
    out += "\nrules " + std::to_string(rules) + "\nrole " + std::to_string(role) + "\nscore " + std::to_string(score) +
        "\nticks " + std::to_string(ticks) + "\ndev " + (dev ? "1" : "0") + "\n";
    if (daily) out += "daily " + daily->text() + "\n";
    out += "random";
    for (const auto* stream : {&rules_random, &effects_random})
        for (std::uint64_t word : *stream) {
            char hex[24];
            std::snprintf(hex, sizeof hex, " %016" PRIx64, word);
            out += hex;
        }
    out += '\n';
    for (const auto& [tick, points] : checks)
        out += "check " + std::to_string(tick) + " " + std::to_string(points) + "\n";
    out += "inputs\n";
    out += inputs;
    if (!inputs.empty() && inputs.back() != '\n') out += '\n';
    char end[24];
    std::snprintf(end, sizeof end, "end #%08x\n", unsigned(engine::settings_format::crc32(out)));
    return out + end;
}

std::optional<run_recording> run_recording::parse(std::string_view text, std::string& error) {
    const std::size_t end_at = text.rfind("end #");
    // "end #" and eight hex digits, the file's last line.
    std::uint32_t crc = 0;
    const bool whole = end_at != std::string_view::npos && (end_at == 0 || text[end_at - 1] == '\n') &&
        text.size() == end_at + 14 && text.back() == '\n' &&
        std::from_chars(text.data() + end_at + 5, text.data() + end_at + 13, crc, 16).ptr == text.data() + end_at + 13;
    if (!whole) {
        error = "no end line (cut short?)";
        return std::nullopt;
    }
    const std::string_view body = text.substr(0, end_at);
    if (engine::settings_format::crc32(body) != crc) {
        error = "check does not match (damaged)";
        return std::nullopt;
    }
    run_recording r;
    std::string_view rest = body, line;
    auto fail = [&](const char* what) {
        error = what;
        return std::nullopt;
    };
    if (!next_line(rest, line) || line != header) return fail("not a recorded run");
    int rules[1], role[1], score[1];
    std::uint64_t ticks[1], random[8];
    int dev[1];
    if (!next_line(rest, line) || !numbers(line, "rules", rules)) return fail("no rules line");
    if (!next_line(rest, line) || !numbers(line, "role", role) || role[0] < 1 || role[0] > 4)
        return fail("no role line");
    if (!next_line(rest, line) || !numbers(line, "score", score) || score[0] < 0) return fail("no score line");
    if (!next_line(rest, line) || !numbers(line, "ticks", ticks)) return fail("no ticks line");
    if (!next_line(rest, line) || !numbers(line, "dev", dev) || dev[0] < 0 || dev[0] > 1) return fail("no dev line");
    if (!next_line(rest, line)) return fail("no random line");
    if (line.substr(0, 6) == "daily ") {
        r.daily = daily_date::parse(line.substr(6));
        if (!r.daily) return fail("bad daily line");
        if (!next_line(rest, line)) return fail("no random line");
    }
    if (!numbers(line, "random", random, 16)) return fail("no random line");
    r.rules = rules[0];
    r.role = role[0];
    r.score = score[0];
    r.ticks = ticks[0];
    r.dev = dev[0] == 1;
    for (int i = 0; i < 4; ++i) {
        r.rules_random[std::size_t(i)] = random[i];
        r.effects_random[std::size_t(i)] = random[i + 4];
    }
    while (next_line(rest, line) && line != "inputs") {
        std::uint64_t check[2];
        if (!numbers(line, "check", check) || check[1] > 0x7fffffffu) return fail("bad check line");
        r.checks.emplace_back(check[0], int(check[1]));
    }
    if (line != "inputs") return fail("no inputs line");
    if (std::size_t(std::count(rest.begin(), rest.end(), '\n')) > most_lines)
        return fail("more inputs than a recording holds");
    r.inputs = std::string(rest);
    return r;
}

}  // namespace game
