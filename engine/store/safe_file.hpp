#pragma once
// Small files that survive a crash or a power cut at any moment (POSIX: Linux and Android; in a
// web page each finished write is then copied into the browser's storage in one transaction).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine::safe_file {

/// The suffix of the temporary file `replace` writes beside its target.
inline constexpr std::string_view temp_suffix = ".tmp";

/// Replaces `path` with `text`: writes `path.tmp` in the same directory, flushes it to disk,
/// renames it over `path` and flushes the directory, so a crash leaves the old file or the new
/// one, never a mix. On failure returns false with `error` set and leaves no temporary file.
/// `owner_only`: the file is readable by its owner alone (it holds a secret).
bool replace(const std::string& path, std::string_view text, std::string& error, bool owner_only = false);

/// Reads at most `limit` bytes. nullopt if the file does not exist; `error` is set (and
/// nullopt returned) if it exists but cannot be read. `truncated` tells that it was longer.
std::optional<std::string> read(const std::string& path, std::size_t limit, bool& truncated, std::string& error);

/// Copies `path` beside itself as `path.damaged-N` (N = 1..3; the oldest copy is reused once
/// all eight exist) and flushes the copy to disk. Returns the copy's path, or nullopt with
/// `error` set.
std::optional<std::string> keep_copy(const std::string& path, std::string& error);

}  // namespace engine::safe_file
