/*
 * Turns floats into on-screen text by letting snprintf round to seven significant digits and then
 * trimming zeros, and maps a group size to a praise word.
 */
#include "progress/number_format.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace game {

namespace {
// "12.50000" becomes "12.5" and "7.000000" becomes "7". Text without a point is left alone, so the
// zeros of "100" survive.
void strip_zeros(std::string& s) {
    if (s.find('.') == std::string::npos) return;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
}
}  // namespace

std::string float_general(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    if (v == 0) return "0";
    // Round to 7 significant digits first: the exponent is that of the rounded value.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6e", double(v));
    std::string sci = buf;
    const auto e_pos = sci.find('e');
    const int exponent = std::atoi(sci.c_str() + e_pos + 1);
    // 12345678 prints as 1.234568e+07, so its exponent 7 selects this branch and gives
    // "1.234568E+07".
    if (exponent >= 7 || exponent < -4) {
        std::string mantissa = sci.substr(0, e_pos);
        strip_zeros(mantissa);
        char exp_buf[16];
        std::snprintf(exp_buf, sizeof exp_buf, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return mantissa + exp_buf;
    }
    // Seven digits in total leave 6 - exponent decimals: 12.5 has exponent 1, so five.
    std::snprintf(buf, sizeof buf, "%.*f", 6 - exponent, double(v));
    std::string fixed = buf;
    strip_zeros(fixed);
    return fixed;
}

const char* praise_word(int number) {
    if (number <= 3) return "OK";
    if (number <= 5) return "GOOD";
    if (number <= 7) return "OSLICK";
    if (number <= 9) return "COOL";
    if (number <= 11) return "NICE";
    if (number <= 13) return "PERFECT";
    return "SUPER";
}

}  // namespace game
