/*
 * Turns a float or double into the shortest text that reads back exactly, by way of a stack
 * buffer: std::to_chars where the library has it, otherwise printf at growing precision.
 */
#include "engine/core/number_text.hpp"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

using number_buffer = char[40];

#if !defined(__cpp_lib_to_chars)
// Standard libraries without floating-point to_chars (the web toolchain's): the fewest digits
// that read back exactly.
template <typename T>
std::size_t fewest_digits(number_buffer& buf, T v, int max_digits) {
    for (int digits = 1; digits < max_digits; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, double(v));
        // The cast back to T matters for float: 0.1f passes at one digit because strtod's 0.1
        // narrows to the same float. NaN equals nothing, so it falls through to the last snprintf.
        if (T(std::strtod(buf, nullptr)) == v) return std::strlen(buf);
    }
    std::snprintf(buf, sizeof buf, "%.*g", max_digits, double(v));
    return std::strlen(buf);
}
#endif

// The text into `buf`, its length returned.
template <typename T>
std::size_t shortest(number_buffer& buf, T v, [[maybe_unused]] int max_digits) {
#if defined(__cpp_lib_to_chars)
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the length comes from its end pointer.
    return r.ec == std::errc{} ? std::size_t(r.ptr - buf) : 0;
#else
    return fewest_digits(buf, v, max_digits);
#endif
}

}  // namespace

std::string shortest_text(double v) {
    number_buffer buf;
    return std::string(buf, shortest(buf, v, 17));
}
std::string shortest_text(float v) {
    number_buffer buf;
    return std::string(buf, shortest(buf, v, 9));
}
void append_shortest_text(std::string& out, double v) {
    number_buffer buf;
    out.append(buf, shortest(buf, v, 17));
}

}  // namespace engine
