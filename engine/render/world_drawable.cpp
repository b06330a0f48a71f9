#include "engine/render/world_drawable.hpp"

namespace engine {
namespace {
std::uint64_t next_index = 0;  // main thread only, like every component
}

world_drawable::world_drawable() : creation_index_(++next_index) {}

}  // namespace engine
