/*
 * Keeps one sound service with a handle to its owning component, so lookups yield null once the
 * owner dies.
 */
#include "engine/audio/sound_service.hpp"

#include "engine/core/component.hpp"

namespace engine {

namespace {
handle<component> owner_;
sound_service* service_ = nullptr;
}  // namespace

void set_sound(component& owner, sound_service& service) {
    owner_ = handle_of(&owner);
    service_ = &service;
}

sound_service* sound() { return owner_.get() ? service_ : nullptr; }

}  // namespace engine
