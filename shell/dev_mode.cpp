/*
 * While the one process-wide switch is off, dev_key_down returns false without asking the input.
 */
#include "shell/dev_mode.hpp"

namespace game {
namespace {
bool dev_on = false;
}

void set_dev_mode(bool on) { dev_on = on; }
bool dev_mode() { return dev_on; }
bool dev_key_down(engine::key k) { return dev_on && engine::input().key_down(k); }

}  // namespace game
