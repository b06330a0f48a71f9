#pragma once
// How numbers are written on screen.
#include <string>

namespace game {

/// A 32-bit float in the general format: whole numbers without decimals, at most 7 significant
/// digits, exponent form ("1.234568E+07") from 10,000,000 up and below 0.0001.
std::string float_general(float v);

/// The praise word for a group of `number` destroyed blocks.
const char* praise_word(int number);

}  // namespace game
