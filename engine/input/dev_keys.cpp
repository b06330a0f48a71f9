/*
 * Keeps one process-wide switch, initially off, that gates every development key query.
 */
#include "engine/input/dev_keys.hpp"

namespace engine {

namespace {
bool dev_on = false;
}

void set_dev_mode(bool on) { dev_on = on; }
bool dev_mode() { return dev_on; }
bool dev_key_down(key k) { return dev_on && input().key_down(k); }

}  // namespace engine
