#pragma once

namespace app {
/// The whole program: parses the command line, runs the game, returns the exit code.
int main_entry(int argc, char** argv);
}
