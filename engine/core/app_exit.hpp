#pragma once
// Ending the application from game code: the runner stops after the tick that asked.
namespace engine {

/// Asks the runner to end the application once the current tick is over.
void request_quit();
/// The application has been asked to end.
bool quit_requested();
/// Forgets the request (a new run, a test).
void clear_quit_request();

}  // namespace engine
