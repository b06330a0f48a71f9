#include "engine/core/log.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <cstdio>
#include <fstream>
#include <memory>

namespace engine {
namespace {
struct log_state {
    bool to_stderr = true;
    bool stderr_warnings_only = false;
    std::unique_ptr<std::ofstream> file;
    std::function<std::pair<unsigned long long, double>()> time_source;
    bool time_prefix = false;
    log_capture* capture = nullptr;
};
log_state& state() {
    static log_state s;
    return s;
}
}  // namespace

void log::detail::write(std::string_view text, bool is_warning) {
    auto& s = state();
    std::string out;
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
    if (s.file) {
        *s.file << out << '\n';
        s.file->flush();
    }
}

void log::line(std::string_view text) { detail::write(text, false); }
void log::warning(std::string_view text) { detail::write(text, true); }

void log::to_stderr(bool on) { state().to_stderr = on; }
void log::stderr_warnings_only(bool on) { state().stderr_warnings_only = on; }

bool log::to_file(const std::string& path) {
    auto f = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!*f) return false;
    state().file = std::move(f);
    return true;
}

void log::close_file() { state().file.reset(); }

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
    if (text.size() > max) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

}  // namespace engine::log
