/*
 * Writes and reads integer settings as text in which each value line and the closing count line
 * carry their own CRC-32. serialize builds the lines with with_check; parse undoes them with
 * checked_body, so a damaged line costs only its own value. The count on the end line reveals
 * lines that vanished entirely. parse never stops at a fault: it collects problems and returns the
 * values that passed every test, leaving the decision to the caller.
 */
#include "engine/store/settings_format.hpp"

#include <array>
#include <charconv>
#include <cstdio>
#include <set>

namespace engine::settings_format {
namespace {

// Each entry is the CRC remainder of one byte value, worked out bit by bit from the low end, so
// that crc32 can take a whole byte per step. It is evaluated at compile time.
constexpr std::array<std::uint32_t, 256> make_crc_table() {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}
constexpr auto crc_table = make_crc_table();

std::string with_check(std::string_view body) {
    // The suffix is ten characters, a space, a hash and eight hex digits, and with its terminator
    // fits the buffer. The zero padding matters: checked_body accepts no other length.
    char check[16];
    std::snprintf(check, sizeof check, " #%08x", static_cast<unsigned>(crc32(body)));
    std::string line(body);
    line += check;
    line += '\n';
    return line;
}

// The body of a checked line, or an empty view with `why` set.
std::string_view checked_body(std::string_view line, const char*& why) {
    // Searched from the end, so a key that itself contains " #" does not hide the real mark.
    const std::size_t mark = line.rfind(" #");
    if (mark == std::string_view::npos || line.size() - mark != 10) {
        why = "no check";
        return {};
    }
    std::uint32_t check = 0;
    const char* first = line.data() + mark + 2;
    const char* last = line.data() + line.size();
    auto [end, ec] = std::from_chars(first, last, check, 16);
    // All eight characters must be hex digits; from_chars stopping early means the suffix is
    // something else.
    if (ec != std::errc{} || end != last) {
        why = "no check";
        return {};
    }
    const std::string_view body = line.substr(0, mark);
    if (crc32(body) != check) {
        why = "check does not match";
        return {};
    }
    return body;
}

template <class T>
bool parse_number(std::string_view s, T& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be used up: "12x" and " 12" are refused, and so is a number too large
    // for T.
    return ec == std::errc{} && end == s.data() + s.size();
}

}  // namespace

bool valid_utf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t len = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2, cp = c & 0x1Fu;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3, cp = c & 0x0Fu;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4, cp = c & 0x07u;
        } else {
            return false;
        }
        // Checked before the continuation bytes are read, so a sequence cut off at the end of the
        // text is refused and not read past.
        if (i + len > s.size()) return false;
        for (std::size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF.
        static constexpr std::uint32_t min_for_len[] = {0, 0, 0x80, 0x800, 0x10000};
        // The bytes C0 80 decode to 0, which is below the 0x80 that two bytes must at least
        // encode, so they are refused.
        if (cp < min_for_len[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

// Starts from all ones and inverts at the end, as the common CRC-32 does; empty input gives 0.
// Changing either step would make every file already saved fail its checks.
std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (char ch : bytes) c = crc_table[(c ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

bool valid_key(std::string_view key) {
    // "end" and "end ..." would read back as the file's end line.
    if (key.empty() || key.size() > 200 || key == "end" || key.rfind("end ", 0) == 0 || key.front() == '#' ||
        key.front() == ' ')
        return false;
    // parse splits at the first '=' and at newlines, so a key holding either would not read back
    // as itself. The limit of 200 above counts bytes, not characters.
    for (char c : key)
        if (c == '=' || c == '\n' || c == '\r' || c == '\0') return false;
    return valid_utf8(key);
}

parse_result parse(std::string_view text, const range_map& ranges) {
    parse_result r;
    // Line number 0 stands for the file as a whole and adds no prefix. Past max_problems only the
    // count grows, so a badly damaged file cannot fill the list.
    auto problem = [&r](std::size_t line_no, const std::string& what) {
        if (r.problems.size() >= parse_result::max_problems) {
            ++r.more_problems;
            return;
        }
        r.problems.push_back(line_no ? "line " + std::to_string(line_no) + ": " + what : what);
    };

    std::size_t line_no = 0;
    std::size_t entries = 0;
    bool seen_end = false;
    // Keys given more than once: which line is the value cannot be told, so none of them is.
    std::set<std::string, std::less<>> repeated;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        const bool complete = nl != std::string_view::npos;
        if (!complete) nl = text.size();
        std::string_view line = text.substr(pos, nl - pos);
        // For a last line without a newline this lands beyond the text and ends the loop; a text
        // that ends in a newline yields no extra empty line.
        pos = nl + 1;
        ++line_no;
        // Lets a file whose line ends were turned into CR LF still match its checks, which were
        // computed without the CR.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        if (line_no == 1) {
            if (line == header) continue;
            constexpr std::string_view lead = "chromafall settings ";
            if (line.rfind(lead, 0) == 0) {
                const std::string_view number = line.substr(lead.size());
                unsigned version = 0;
                const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), version);
                // A higher version is flagged, not reported as a problem, and the lines after it
                // are still read by the rules of this one.
                if (ec == std::errc() && end == number.data() + number.size() && version > 1) {
                    r.newer_version = true;
                    continue;
                }
            }
            problem(1, line.rfind(lead, 0) == 0 ? "unknown format version" : "no format line");
        }
        if (seen_end) {
            problem(line_no, "text after the end line");
            continue;
        }
        // serialize ends every line with a newline, so a line without one is dropped even if its
        // check would match.
        if (!complete) {
            problem(line_no, "cut short");
            continue;
        }
        const char* why = "";
        const std::string_view body = checked_body(line, why);
        if (body.empty()) {
            // A first line that fails its check was already reported as a format line, so it is
            // neither reported again nor counted. One that passes goes on as an ordinary line,
            // which saves a value when the format line is lost.
            if (line_no > 1) {
                problem(line_no, why);
                // A damaged line still counts as a written value: three values with one damaged
                // match an end line of 3, so the fault is reported once and not twice.
                ++entries;
            }
            continue;
        }
        if (body.rfind("end ", 0) == 0) {
            std::size_t written = 0;
            if (!parse_number(body.substr(4), written)) {
                problem(line_no, "bad end line");
            } else if (written != entries) {
                problem(line_no,
                        "end line counts " + std::to_string(written) + " values, found " + std::to_string(entries));
            }
            seen_end = true;
            continue;
        }
        // Counted before the key and value are judged, since the end line counts what was written,
        // not what is accepted.
        ++entries;
        const std::size_t eq = body.find('=');
        std::int32_t value = 0;
        if (eq == std::string_view::npos || !valid_key(body.substr(0, eq))) {
            problem(line_no, "bad key");
        } else if (!parse_number(body.substr(eq + 1), value)) {
            problem(line_no, "value is not a 32-bit integer");
        } else if (const auto limits = ranges.find(body.substr(0, eq));
                   limits != ranges.end() && (value < limits->second.low || value > limits->second.high)) {
            // An out-of-range value is left out, not clamped. A key without an entry in ranges may
            // hold any 32-bit value.
            problem(line_no,
                    std::string(body.substr(0, eq)) + " " + std::to_string(value) + " is outside " +
                        std::to_string(limits->second.low) + ".." + std::to_string(limits->second.high));
        } else if (const std::string_view key = body.substr(0, eq);
                   repeated.count(key) || !r.values.emplace(std::string(key), value).second) {
            // For a=1, a=2, a=3 the second line erases the 1 and notes the key. The third is then
            // stopped by repeated; without that set it would be stored, as the key is no longer in
            // values.
            if (const auto first = r.values.find(key); first != r.values.end()) r.values.erase(first);
            repeated.emplace(key);
            problem(line_no, "key repeated");
        }
    }
    if (line_no == 0) problem(0, "empty file");
    else if (!seen_end) problem(0, "end line missing (file cut short)");
    return r;
}

// Keys are written unchecked, so the caller must pass only those valid_key accepts; others would
// not read back. The end line's count excludes the format line and itself, matching how parse
// counts.
std::string serialize(const value_map& values) {
    std::string out(header);
    out += '\n';
    for (const auto& [key, value] : values) out += with_check(key + "=" + std::to_string(value));
    out += with_check("end " + std::to_string(values.size()));
    return out;
}

}  // namespace engine::settings_format
