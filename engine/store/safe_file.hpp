#pragma once
// Small files that survive a crash or a power cut at any moment (POSIX: Linux and Android; in a
// web page each finished write is then copied into the browser's storage in one transaction).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::safe_file {

/// The suffix of the temporary file `replace` writes beside its target.
inline constexpr std::string_view temp_suffix = ".tmp";

/// What stands at `path` when it is not a regular file, without following a link ("a directory",
/// "a link", "a named pipe", "a device", ...); "" when it is a regular file or nothing is there.
std::string non_file_at(const std::string& path);

/// The saved names found taken by something that is not a regular file since the last call,
/// each once with what was there, in the order found (`read` and `replace` note them).
std::vector<std::pair<std::string, std::string>> take_non_files();

/// Replaces `path` with `text`: writes `path.tmp` in the same directory, flushes it to disk,
/// renames it over `path` and flushes the directory, so a crash leaves the old file or the new
/// one, never a mix. Something at `path` that is not a regular file (a folder, a link, a named
/// pipe) is left as it is and nothing is written. On failure returns false with `error` set and leaves no temporary file.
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
