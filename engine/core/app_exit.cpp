/*
 * Keeps two quit flags, one for game code and one for the signal handler, which does nothing but
 * set a `volatile sig_atomic_t`; either one makes `quit_requested` true.
 */
#include "engine/core/app_exit.hpp"

#include <csignal>

namespace engine {

namespace {
bool requested = false;  // main thread only
volatile std::sig_atomic_t signalled = 0;  // set by the handler

extern "C" void on_quit_signal(int) { signalled = 1; }
}  // namespace

void request_quit() { requested = true; }
bool quit_requested() { return requested || signalled != 0; }
void clear_quit_request() {
    requested = false;
    signalled = 0;
}

void quit_on_signals() {
    std::signal(SIGINT, on_quit_signal);
    std::signal(SIGTERM, on_quit_signal);
}

}  // namespace engine
