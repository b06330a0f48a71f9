/*
 * Keeps the newest matches and converts them to and from text. serialize writes a header, then one
 * line per match ending in a CRC-32 of the text before the mark. parse takes each line on its own,
 * checks the sum before reading the fields, and passes good entries through add, so the size limit
 * holds for loaded files too.
 */
#include "records/match_history.hpp"

#include <charconv>
#include <cstdio>

#include "engine/store/settings_format.hpp"

namespace game {
namespace {

// If this text changes, the first line of existing files no longer matches and is counted as
// damaged.
constexpr std::string_view header = "chromafall records 1";

template <class T>
bool read_number(std::string_view& rest, T& out) {
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    // from_chars does not skip spaces, hence the loop above. It also reports a number too large
    // for its type, which refuses the line.
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), out);
    if (ec != std::errc{} || end == rest.data()) return false;
    rest.remove_prefix(std::size_t(end - rest.data()));
    // A number must end at a space or at the end of the text, so "12x" is refused.
    return rest.empty() || rest.front() == ' ';
}

// A line's fields, or false if they are not what the game writes.
bool read_entry(std::string_view body, match_entry& e) {
    // The order must match the format string in serialize. Anything left after the seventh field
    // refuses the line.
    if (!read_number(body, e.date) || !read_number(body, e.role) || !read_number(body, e.score) ||
        !read_number(body, e.seconds) || !read_number(body, e.chains) || !read_number(body, e.biggest_chain) ||
        !read_number(body, e.gold) || !body.empty())
        return false;
    return e.role >= 1 && e.role <= 4 && e.score >= 0 && e.seconds >= 0 && e.chains >= 0 && e.biggest_chain >= 0 &&
        e.gold >= 0;
}

}  // namespace

void match_history::add(const match_entry& e) {
    entries_.push_back(e);
    // Entries are in order of arrival, so trimming from the front drops the oldest.
    if (entries_.size() > kept) entries_.erase(entries_.begin(), entries_.end() - std::ptrdiff_t(kept));
}

std::string match_history::serialize() const {
    std::string out(header);
    out += '\n';
    for (const match_entry& e : entries_) {
        char body[160];
        std::snprintf(body, sizeof body, "%lld %d %d %d %d %d %d", static_cast<long long>(e.date), e.role, e.score,
                      e.seconds, e.chains, e.biggest_chain, e.gold);
        char check[16];
        std::snprintf(check, sizeof check, " #%08x\n", unsigned(engine::settings_format::crc32(body)));
        out += body;
        out += check;
    }
    return out;
}

match_history match_history::parse(std::string_view text, std::size_t& damaged_lines) {
    match_history h;
    damaged_lines = 0;
    std::size_t line_no = 0;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        const bool complete = nl != std::string_view::npos;
        std::string_view line = text.substr(0, complete ? nl : text.size());
        text.remove_prefix(complete ? nl + 1 : text.size());
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (++line_no == 1 && line == header) continue;
        const std::size_t mark = line.rfind(" #");
        std::uint32_t check = 0;
        match_entry e;
        // The line must end in a newline, so a file cut off mid-write loses its last line. The 10
        // is " #" plus eight hex digits. The tests stop at the first failure, which keeps the
        // later ones from using a mark that was not found.
        const bool ok = complete && mark != std::string_view::npos && line.size() - mark == 10 &&
            std::from_chars(line.data() + mark + 2, line.data() + line.size(), check, 16).ptr ==
                line.data() + line.size() &&
            engine::settings_format::crc32(line.substr(0, mark)) == check && read_entry(line.substr(0, mark), e);
        if (ok) {
            h.add(e);
        } else {
            ++damaged_lines;
        }
    }
    return h;
}

}  // namespace game
