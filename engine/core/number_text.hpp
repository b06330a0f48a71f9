#pragma once
// Numbers as text for files and logs that are read back.
#include <string>

namespace engine {

/// The shortest text that reads back as the same number ("0.1", "1e+20", "nan").
std::string shortest_text(double v);
std::string shortest_text(float v);

}  // namespace engine
