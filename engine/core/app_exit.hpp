#pragma once
// Ending the application from game code: the runner stops after the tick that asked.
namespace engine {

/// Asks the runner to end the application once the current tick is over.
void request_quit();
/// The application has been asked to end (by game code, or by a signal once `quit_on_signals`).
bool quit_requested();
/// Forgets the request (a new run, a test).
void clear_quit_request();
/// From now on SIGINT and SIGTERM ask the runner to end, as `request_quit` does: a headless
/// run stopped from outside ends after its tick and saves as at any other end.
void quit_on_signals();

}  // namespace engine
