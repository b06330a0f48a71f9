#pragma once
// The server's log: one line a message on stderr, with its time in UTC, whole lines only.
#include <string>

namespace board {

void log_line(const std::string& message);

}  // namespace board
