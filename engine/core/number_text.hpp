#pragma once
// Numbers as text for files and logs that are read back.
#include <string>

namespace engine {

/// The shortest text that reads back as the same number ("0.1", "1e+20", "nan").
std::string shortest_text(double v);
std::string shortest_text(float v);
/// The same text appended to `out` (nothing allocated when `out` has room).
void append_shortest_text(std::string& out, double v);

}  // namespace engine
