/*
 * Holds the process's one host bridge and turns host calls into readable text. The bridge is
 * created on first demand and can be swapped, with the build's platform deciding which kind is
 * made by default. The text form is built by visiting each argument with the printer overload for
 * its type, and the desktop bridge's whole effect is to log it.
 */
#include "engine/host/bridge.hpp"

#include <cstdio>

#include "engine/core/log.hpp"
#include "engine/core/number_text.hpp"

namespace engine {
namespace {

void append_quoted(std::string& out, const std::string& s) {
    out += '"';
    for (char c : s) {
        // Unsigned, so UTF-8 bytes from 0x80 up are not negative and do not fall into the control
        // range below; a newline comes out as \x0a.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            out += hex;
        } else {
            out += c;
        }
    }
    out += '"';
}

struct value_printer {
    std::string& out;
    void operator()(int v) const { out += std::to_string(v); }
    void operator()(float v) const { out += shortest_text(v); }
    void operator()(bool v) const { out += v ? "true" : "false"; }
    void operator()(const std::string& v) const { append_quoted(out, v); }
};

std::unique_ptr<host_bridge>& current() {
    static std::unique_ptr<host_bridge> bridge;
    return bridge;
}

}  // namespace

#ifdef __ANDROID__
// Declared outside the unnamed namespace so that it links to the definition in the Android source.
std::unique_ptr<host_bridge> make_android_bridge();
std::unique_ptr<host_bridge> make_platform_bridge() { return make_android_bridge(); }
#else
std::unique_ptr<host_bridge> make_platform_bridge() { return std::make_unique<log_bridge>(); }
#endif

bool host_activity_present() { return host().has_activity(); }

std::string format_host_call(std::string_view method, const std::vector<host_value>& args) {
    std::string out(method);
    out += '(';
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) out += ", ";
        std::visit(value_printer{out}, args[i]);
    }
    out += ')';
    return out;
}

host_bridge::~host_bridge() = default;

void log_bridge::call(std::string_view method, std::vector<host_value> args) {
    log::print("host call ", format_host_call(method, args));
}

host_bridge& host() {
    auto& b = current();
    if (!b) b = make_platform_bridge();
    return *b;
}

std::unique_ptr<host_bridge> set_host(std::unique_ptr<host_bridge> b) {
    // Taken out before the slot is refilled. It is null if no bridge had been made yet, and
    // handing that null back later gives a fresh platform bridge.
    auto previous = std::move(current());
    current() = b ? std::move(b) : make_platform_bridge();
    return previous;
}

}  // namespace engine
