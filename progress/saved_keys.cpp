/*
 * Passes each key's name, fallback and range on to the settings store, so that the table in the
 * header stays the one place to change them.
 */
#include "progress/saved_keys.hpp"

#include <string>

#include "engine/store/settings_store.hpp"

namespace game {

int read_saved(const saved_key& k) { return engine::settings().get_int(k.name, k.fallback); }

bool write_saved(const saved_key& k, int value) { return engine::settings().set_int(k.name, value); }

void declare_saved_ranges(engine::settings_store& store) {
    for (const saved_key& k : saved_keys::all) store.set_range(k.name, k.lowest, k.highest);
    for (const saved_key& k : saved_keys::teaching) store.set_range(k.name, k.lowest, k.highest);
}

}  // namespace game
