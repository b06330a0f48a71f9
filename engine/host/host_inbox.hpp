#pragma once
// Where host callbacks land: the message queue of the scene that is running. The app points
// it at `scene::host()` when a scene starts and clears it before the scene goes away.
#include "engine/host/host_queue.hpp"

namespace engine {

/// Sets the queue host callbacks go to (nullptr: none). Thread-safe; once it returns, no
/// callback is still writing to the previous queue.
void set_host_inbox(host_queue* q);

/// Posts `m` to the current inbox from any thread. False, and the message is dropped, if there
/// is none. Never logs (the log is main-thread only): the caller reports a drop its own way.
bool post_to_host_inbox(host_message m);

}  // namespace engine
