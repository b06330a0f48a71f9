#pragma once
// The one diagnostic log of the game. Lines are UTF-8 (the game logs Chinese and English).
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace log {

namespace detail {
/// The one writer behind line and warning.
void write(std::string_view text, bool is_warning);

/// A line being put together by print or warn: this thread's stream over text whose room is
/// kept from line to line, so a line logged in play makes no trip to the heap once the room
/// has grown. A line put together while another is (a value whose printing logs) gets a
/// stream of its own.
class line_builder {
public:
    line_builder();
    ~line_builder();
    line_builder(const line_builder&) = delete;
    line_builder& operator=(const line_builder&) = delete;
    std::ostream& stream() { return *out_; }
    std::string_view text() const;

private:
    struct own_stream;
    std::ostream* out_;
    own_stream* own_ = nullptr;
};
}  // namespace detail

/// Writes one line to every sink, prefixed with "[tick N t=S.SSS] " when time prefixes are on.
void line(std::string_view text);
/// A line about something wrong (a file that cannot be used, a message dropped, an error caught):
/// it reaches the terminal also when the terminal takes warnings only.
void warning(std::string_view text);

/// Builds a line from values streamed together: log::print("mode ", name).
template <class... Args>
void print(const Args&... args) {
    detail::line_builder b;
    (b.stream() << ... << args);
    line(b.text());
}
/// The same, as a warning.
template <class... Args>
void warn(const Args&... args) {
    detail::line_builder b;
    (b.stream() << ... << args);
    warning(b.text());
}

/// Text from outside the game made safe for a log line: quoted, at most `max` bytes, anything
/// but printable ASCII written as \xNN, and the full length told when cut.
std::string quoted(std::string_view text, std::size_t max = 40);

/// Where lines go besides the capture: standard error by default; a file when set.
void to_stderr(bool on);
/// Standard error takes warnings only (the file, when set, still takes every line).
void stderr_warnings_only(bool on);
/// The most a log file of the game's own folder takes: past it, one line says so and the file
/// takes no more.
inline constexpr std::size_t file_limit = 4u << 20;
/// Writes every line to this file (UTF-8), emptied first, beginning with `earlier` (lines
/// logged before it was chosen). `own_file`: a file of the game's own folder, opened only as a
/// regular file and never through a link (a named pipe there would hold the game up), and
/// bounded by `file_limit`; a file asked for by name takes every line. False if it cannot be
/// opened.
bool to_file(const std::string& path, bool own_file = false, const std::vector<std::string>& earlier = {});
void close_file();

/// The source of the tick and game time for the prefix; the frame loop sets it.
void set_time_source(std::function<std::pair<unsigned long long, double>()> source);
void set_time_prefix(bool on);

}  // namespace log

/// Collects every log line while it lives (for tests). Captures nest.
class log_capture {
public:
    log_capture();
    ~log_capture();
    log_capture(const log_capture&) = delete;
    log_capture& operator=(const log_capture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    /// True if some line contains `text`.
    bool contains(std::string_view text) const;
    void clear() { lines_.clear(); }

private:
    friend void log::detail::write(std::string_view, bool);
    std::vector<std::string> lines_;
    log_capture* outer_;
};

}  // namespace engine
