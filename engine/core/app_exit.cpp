#include "engine/core/app_exit.hpp"

namespace engine {

namespace {
bool requested = false;  // main thread only
}

void request_quit() { requested = true; }
bool quit_requested() { return requested; }
void clear_quit_request() { requested = false; }

}  // namespace engine
