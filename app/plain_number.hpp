#pragma once
// Numbers as the command line and input scripts take them: plain decimal only, so that what a
// person reads is what the game reads (no hex, exponent, plus sign, spaces, inf or nan).
#include <cstdint>
#include <optional>
#include <string_view>

namespace app {

/// `s` as a decimal number: an optional minus sign where `negative` allows it, digits, where
/// `fraction` allows it a point followed by digits, and where `exponent` allows it (the form the
/// game writes very small and large numbers in) "e", an optional minus sign and digits.
/// Nothing else, not even a space.
std::optional<double> plain_decimal(std::string_view s, bool negative, bool fraction, bool exponent = false);

/// `s` as a whole number of digits alone, if it fits.
std::optional<std::uint64_t> plain_whole(std::string_view s);

}  // namespace app
