/*
 * Gives components their enable switch, named methods, sequences and timers. Sequences and timers
 * are handed to the owning scene together with the component, so those calls need an object
 * already attached. Named methods live in a table on the component itself, where call_method looks
 * one up and runs it before returning; names the host may call are kept in a second list beside
 * that table.
 */
#include "engine/core/component.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {

// Handles share this lifetime object, so clearing the flag makes each of them read as null.
component::~component() { life_->alive = false; }

int detail::new_component_type() {
    // Numbers run 0, 1, 2 and so on because component_cast uses them as vector indexes; -1 stays
    // free for an unknown class.
    static int count = 0;
    return count++;
}

scene& component::owner_scene() const { return object_->owner_scene(); }

void component::set_enabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (object_) object_->ui_changed();
    // For a destroyed component, or an object still being built or inactive, the flag changes but
    // the scene gets no call.
    if (destroyed_ || object_->building_ || !object_->active_in_scene()) return;
    scene& s = owner_scene();
    if (on) {
        s.bring_up(*this);
    } else {
        s.disable_component(*this);
    }
}

bool component::is_active_and_enabled() const {
    return enabled_ && !destroyed_ && object_ && object_->active_in_scene();
}

double component::frame_time() const { return owner_scene().clock().frame_time(); }
double component::game_time() const { return owner_scene().clock().time; }

void component::start_sequence(sequence seq, std::string_view name) {
    owner_scene().start_sequence(*this, std::move(seq), name);
}
void component::stop_sequence(std::string_view name) { owner_scene().stop_sequences(*this, name); }
void component::stop_all_sequences() { owner_scene().stop_all_sequences(*this); }
bool component::is_sequence_running(std::string_view name) const {
    return owner_scene().is_sequence_running(*this, name);
}

void component::invoke_repeating(std::string_view method, double first_delay, double rate) {
    owner_scene().add_timer(*this, method, first_delay, rate, true);
}
void component::invoke(std::string_view method, double delay) {
    owner_scene().add_timer(*this, method, delay, 0, false);
}
void component::cancel_invoke(std::string_view method) {
    // cancel_all_invokes passes an empty name to mean every timer, so an empty name must not get
    // through here.
    if (method.empty()) return;
    owner_scene().cancel_timers(*this, method);
}
void component::cancel_all_invokes() { owner_scene().cancel_timers(*this, {}); }
bool component::is_invoking(std::string_view method) const { return owner_scene().has_timer(*this, method); }

void component::expose(std::string_view name, std::function<void()> fn) {
    // Exposing a name again replaces its entry; the other form is cleared so that takes_arg
    // matches the function set.
    method_fn& m = methods_[method_name(name.data(), name.size())];
    m.plain = std::move(fn);
    m.with_arg = nullptr;
    m.takes_arg = false;
}

void component::expose(std::string_view name, std::function<void(const std::string&)> fn) {
    method_fn& m = methods_[method_name(name.data(), name.size())];
    m.plain = nullptr;
    m.with_arg = std::move(fn);
    m.takes_arg = true;
}

bool component::call_method(std::string_view name, const std::string* arg) {
    auto it = methods_.find(name);
    if (it == methods_.end()) return false;
    method_fn& m = it->second;
    if (m.takes_arg) {
        // Called without an argument, such a method receives an empty string.
        static const std::string empty;
        m.with_arg(arg ? *arg : empty);
    } else {
        m.plain();
    }
    return true;
}

bool component::has_method(std::string_view name) const { return methods_.count(name) != 0; }

void component::expose_to_host(std::string name, std::function<void()> fn) {
    host_methods_.push_back(name);
    expose(host_methods_.back(), std::move(fn));
}

void component::expose_to_host(std::string name, std::function<void(const std::string&)> fn) {
    host_methods_.push_back(name);
    expose(host_methods_.back(), std::move(fn));
}

bool component::has_host_method(std::string_view name) const {
    // A method exposed only through expose is missing from this list and so stays out of the
    // host's reach.
    return has_method(name) && std::find(host_methods_.begin(), host_methods_.end(), name) != host_methods_.end();
}

}  // namespace engine
