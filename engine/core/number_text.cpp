/*
 * Turns a floating-point number into the shortest text that reads back as the same value, through
 * `std::to_chars` where the library has it and by trying growing precisions otherwise.
 */
#include "engine/core/number_text.hpp"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

#if !defined(__cpp_lib_to_chars)
// Standard libraries without floating-point to_chars (the web toolchain's): the fewest digits
// that read back exactly.
template <typename T>
std::string fewest_digits(T v, int max_digits) {
    char buf[40];
    for (int digits = 1; digits < max_digits; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, double(v));
        // Compared in the type `T`: 0.1f is done at one digit, though as a double it differs from
        // 0.1.
        if (T(std::strtod(buf, nullptr)) == v) return buf;
    }
    std::snprintf(buf, sizeof buf, "%.*g", max_digits, double(v));
    return buf;
}
#endif

template <typename T>
std::string shortest(T v, [[maybe_unused]] int max_digits) {
#if defined(__cpp_lib_to_chars)
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    // `to_chars` writes no terminating zero, so the end pointer sets the length.
    return std::string(buf, r.ec == std::errc{} ? r.ptr : buf);
#else
    return fewest_digits(v, max_digits);
#endif
}

}  // namespace

// 17 digits for double and 9 for float are always enough to read back exactly.
std::string shortest_text(double v) { return shortest(v, 17); }
std::string shortest_text(float v) { return shortest(v, 9); }

}  // namespace engine
