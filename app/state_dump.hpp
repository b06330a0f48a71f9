#pragma once
#include <string>

namespace engine {
class scene;
}

namespace app {
/// A JSON summary of the running game: clock, live objects, mode, score, gold, blocks by kind.
std::string dump_state_json(engine::scene& s);
}  // namespace app
