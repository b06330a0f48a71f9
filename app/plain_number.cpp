#include "app/plain_number.hpp"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>

namespace app {

namespace {
bool digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}
}  // namespace

std::optional<double> plain_decimal(std::string_view s, bool negative, bool fraction, bool exponent) {
    std::string_view rest = s;
    if (negative && !rest.empty() && rest.front() == '-') rest.remove_prefix(1);
    if (const std::size_t e = rest.find_first_of("eE"); exponent && e != std::string_view::npos) {
        std::string_view power = rest.substr(e + 1);
        if (!power.empty() && power.front() == '-') power.remove_prefix(1);
        if (!digits(power)) return std::nullopt;
        rest = rest.substr(0, e);
    }
    const std::size_t point = rest.find('.');
    if (point == std::string_view::npos
            ? !digits(rest)
            : !fraction || !digits(rest.substr(0, point)) || !digits(rest.substr(point + 1)))
        return std::nullopt;
    // strtod, not from_chars: the web build's standard library has no from_chars for doubles. The
    // text is plain decimal by now (checked above), which reads the same in the C locale.
    const std::string text(s);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (errno == ERANGE || end != text.c_str() + text.size()) return std::nullopt;
    return v;
}

std::optional<std::uint64_t> plain_whole(std::string_view s) {
    if (!digits(s)) return std::nullopt;
    std::uint64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace app
