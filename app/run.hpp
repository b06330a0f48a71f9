#pragma once

namespace app {
struct options;

/// The whole program: parses the command line, runs the game, returns the exit code.
int main_entry(int argc, char** argv);
/// Runs the game with parsed options (tests run headless games this way).
int run(const options& opt);
}  // namespace app
