#pragma once
// The text form of saved settings. One UTF-8 line each:
//
//   chromafall settings 1
//   best_score=1200 #8c2f4a1e      key=value, then the CRC-32 of "key=value" in hex
//   end 1 #0a1b2c3d                how many values were written, with its own check
//
// The checks catch a value cut short or changed; the end line catches whole lines lost.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine::settings_format {

using value_map = std::map<std::string, std::int32_t, std::less<>>;

/// The values a key can take, both ends included.
struct range {
    std::int32_t low;
    std::int32_t high;
};
/// Ranges of the keys that have one; other keys take any 32-bit value.
using range_map = std::map<std::string, range, std::less<>>;

/// The first line of every file this version writes.
inline constexpr std::string_view header = "chromafall settings 1";

/// A key is non-empty valid UTF-8 of at most 200 bytes without '=', line breaks, NUL or a
/// leading '#'/space, and is not a word the format itself uses ("end").
bool valid_key(std::string_view key);

/// Well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool valid_utf8(std::string_view s);

/// CRC-32 (IEEE 802.3) of the bytes.
std::uint32_t crc32(std::string_view bytes);

struct parse_result {
    /// Every line that passed its check.
    value_map values;
    /// What was wrong, one short phrase each ("line 3: check does not match"); empty if the
    /// file was whole. At most `max_problems` are listed, `more_problems` counts the rest.
    std::vector<std::string> problems;
    std::size_t more_problems = 0;
    static constexpr std::size_t max_problems = 6;
    /// The file says a later version of the game wrote it: not damage, but not ours to rewrite.
    bool newer_version = false;
    bool damaged() const { return !problems.empty(); }
};

/// Reads a whole file's text. Never throws; any damage becomes a problem, and so does a value
/// outside its key's range in `ranges` (the line is dropped like a damaged one).
parse_result parse(std::string_view text, const range_map& ranges = {});

/// The file text for `values`, in key order.
std::string serialize(const value_map& values);

}  // namespace engine::settings_format
