#include "engine/core/log.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

namespace engine {
namespace {
struct log_state {
    bool to_stderr = true;
    bool stderr_warnings_only = false;
    std::FILE* file = nullptr;
    std::size_t file_bytes = 0;
    bool file_limited = false;  // the game's own folder's log: bounded
    std::function<std::pair<unsigned long long, double>()> time_source;
    bool time_prefix = false;
    log_capture* capture = nullptr;
};
log_state& state() {
    static log_state s;
    return s;
}

void close_state_file(log_state& s) {
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

// One line into the file, flushed (a kill keeps every line written); at its limit the file says
// so and takes nothing more, so a long run cannot fill the disk with its log.
void write_file(log_state& s, std::string_view line) {
    constexpr std::string_view full = "log: this file is full; later lines are not kept in it";
    if (s.file_limited && s.file_bytes + line.size() + 1 > log::file_limit - full.size() - 1) {
        std::fwrite(full.data(), 1, full.size(), s.file);
        std::fputc('\n', s.file);
        close_state_file(s);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), s.file);
    std::fputc('\n', s.file);
    std::fflush(s.file);
    s.file_bytes += line.size() + 1;
}
}  // namespace

namespace {
// Text a stream writes into, its room kept when it is emptied.
class kept_text_buf : public std::streambuf {
public:
    std::string text;

protected:
    int_type overflow(int_type c) override {
        if (c != traits_type::eof()) text.push_back(char(c));
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* p, std::streamsize n) override {
        text.append(p, std::size_t(n));
        return n;
    }
};

// This thread's line and the text write() puts together. A line logged after the thread's
// own objects are gone (a static torn down at exit) gets text of its own.
thread_local bool line_stream_gone = false;
struct line_stream {
    kept_text_buf buf;
    std::ostream out{&buf};
    bool busy = false;
    std::string written;
    line_stream() {
        buf.text.reserve(512);
        written.reserve(576);
    }
    ~line_stream() { line_stream_gone = true; }
};
thread_local line_stream this_thread_line;
}  // namespace

// A nested line's own stream.
struct log::detail::line_builder::own_stream {
    kept_text_buf buf;
    std::ostream out{&buf};
};

log::detail::line_builder::line_builder() {
    if (line_stream_gone || this_thread_line.busy) {
        own_ = new own_stream;
        out_ = &own_->out;
        return;
    }
    this_thread_line.busy = true;
    this_thread_line.buf.text.clear();
    std::ostream& o = this_thread_line.out;
    o.clear();
    o.flags(std::ios_base::dec | std::ios_base::skipws);
    o.precision(6);
    o.width(0);
    o.fill(' ');
    out_ = &o;
}

log::detail::line_builder::~line_builder() {
    if (own_) {
        delete own_;
        return;
    }
    this_thread_line.busy = false;
}

std::string_view log::detail::line_builder::text() const {
    return static_cast<const kept_text_buf*>(out_->rdbuf())->text;
}

void log::detail::write(std::string_view text, bool is_warning) {
    auto& s = state();
    // This thread's line, its room kept (a line in play makes no trip to the heap).
    std::string own;
    std::string& out = line_stream_gone ? own : this_thread_line.written;
    out.clear();
    if (s.time_prefix && s.time_source) {
        auto [tick, time] = s.time_source();
        char prefix[64];
        std::snprintf(prefix, sizeof prefix, "[tick %llu t=%.3f] ", tick, time);
        out = prefix;
    }
    out.append(text);
    for (log_capture* c = s.capture; c; c = c->outer_) c->lines_.push_back(out);
    if (s.to_stderr && (is_warning || !s.stderr_warnings_only)) {
#ifdef __EMSCRIPTEN__
        // A page's console tells lines and warnings apart by their level.
        emscripten_log(is_warning ? EM_LOG_WARN : EM_LOG_CONSOLE, "%s", out.c_str());
#else
        std::fwrite(out.data(), 1, out.size(), stderr);
        std::fputc('\n', stderr);
#endif
    }
    if (s.file) write_file(s, out);
}

void log::line(std::string_view text) { detail::write(text, false); }
void log::warning(std::string_view text) { detail::write(text, true); }

void log::to_stderr(bool on) { state().to_stderr = on; }
void log::stderr_warnings_only(bool on) { state().stderr_warnings_only = on; }

bool log::to_file(const std::string& path, bool own_file, const std::vector<std::string>& earlier) {
    std::FILE* f = nullptr;
    if (own_file) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::ftruncate(fd, 0) != 0 ||
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 || !(f = ::fdopen(fd, "wb"))) {
            ::close(fd);
            return false;
        }
    } else if (!(f = std::fopen(path.c_str(), "wb"))) {
        return false;
    }
    auto& s = state();
    close_state_file(s);
    s.file = f;
    s.file_bytes = 0;
    s.file_limited = own_file;
    for (const std::string& line : earlier)
        if (s.file) write_file(s, line);
    return true;
}

void log::close_file() { close_state_file(state()); }

void log::set_time_source(std::function<std::pair<unsigned long long, double>()> source) {
    state().time_source = std::move(source);
}

void log::set_time_prefix(bool on) { state().time_prefix = on; }

log_capture::log_capture() : outer_(state().capture) { state().capture = this; }

log_capture::~log_capture() {
    // Captures are scoped, so the innermost one is always the one ending.
    state().capture = outer_;
}

bool log_capture::contains(std::string_view text) const {
    for (const auto& l : lines_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace engine

namespace engine::log {

std::string quoted(std::string_view text, std::size_t max) {
    static const char* digits = "0123456789abcdef";
    std::string out = "'";
    for (std::size_t i = 0; i < text.size() && i < max; ++i) {
        // Unsigned, so that bytes from 0x80 up give valid digit indexes; a newline becomes \x0a.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f && c != '\\' && c != '\'') {
            out += char(c);
        } else {
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    out += "'";
    // `max` counts input bytes, not escaped output: 50 bytes with a limit of 40 end in "... (50
    // bytes)".
    if (text.size() > max) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

}  // namespace engine::log
