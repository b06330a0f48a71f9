/*
 * Keeps named variables in one map per kind and forwards start, update and sent events to a
 * replaceable behaviour. A replaced behaviour is parked in `retired_` until an update has run, so
 * it can finish the hook it was replaced from. Missing variables and unhandled events share one
 * record of names, which limits each to a single warning per kind.
 */
#include "engine/graph/state_graph.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {

graph_behaviour::~graph_behaviour() = default;
void graph_behaviour::on_event(state_graph&, std::string_view) {}
void graph_behaviour::on_update(state_graph&, double) {}
void graph_behaviour::on_start(state_graph&) {}

void state_graph::set_behaviour(std::unique_ptr<graph_behaviour> b) {
    // Sequences of the old behaviour may point into it.
    if (behaviour_) stop_all_sequences();
    if (behaviour_) retired_.push_back(std::move(behaviour_));
    behaviour_ = std::move(b);
    // Before the graph has started, `on_start` is left to `start()`.
    if (behaviour_ && started_) behaviour_->on_start(*this);
}

namespace {
constexpr const char* kind_names[] = {"float", "bool", "int", "vector"};
// Follows the four variable kinds as the last index into `noted_`; it has no entry in
// `kind_names`, so it must not be passed to `get`.
constexpr int event_kind = 4;
}  // namespace

void state_graph::send(std::string_view event) {
    if (behaviour_) {
        behaviour_->on_event(*this, event);
        return;
    }
    if (first_note(event_kind, event))
        log::warn("state graph of ", object().name(), " has no behaviour; event ", event, " ignored");
}

void state_graph::start() {
    // Set before the hook so that a behaviour installed from inside `on_start` gets its own
    // `on_start` at once.
    started_ = true;
    if (behaviour_) behaviour_->on_start(*this);
}

void state_graph::update() {
    if (behaviour_) behaviour_->on_update(*this, frame_time());
    // Must come after `on_update`, during which a behaviour that has just replaced itself is still
    // running.
    retired_.clear();
}

template <class T>
void state_graph::set(table<T>& t, std::string_view name, T v) {
    // The map's transparent comparison looks up the view directly, so a key is built only for a
    // new name.
    auto it = t.find(name);
    if (it != t.end()) {
        it->second = v;
    } else {
        t.emplace(key(name.data(), name.size()), v);
    }
}

template <class T>
T state_graph::get(const table<T>& t, std::string_view name, int kind) const {
    auto it = t.find(name);
    if (it != t.end()) return it->second;
    if (first_note(kind, name))
        log::warn("state graph of ", object().name(), " has no ", kind_names[kind], " variable ", name);
    // The default is returned without being stored, so `has_float` and its siblings stay false
    // after a failed read.
    return T{};
}

// Kinds are recorded apart: a missing "speed" read as float and then as int warns twice, and
// further reads are silent.
bool state_graph::first_note(int kind, std::string_view name) const {
    auto& seen = noted_[std::size_t(kind)];
    if (seen.find(name) != seen.end()) return false;
    seen.emplace(name);
    return true;
}

void state_graph::set_float(std::string_view name, float v) { set(floats_, name, v); }
// The kind numbers here and below must match the order of `kind_names`.
float state_graph::get_float(std::string_view name) const { return get(floats_, name, 0); }
void state_graph::set_bool(std::string_view name, bool v) { set(bools_, name, v); }
bool state_graph::get_bool(std::string_view name) const { return get(bools_, name, 1); }
void state_graph::set_int(std::string_view name, int v) { set(ints_, name, v); }
int state_graph::get_int(std::string_view name) const { return get(ints_, name, 2); }
void state_graph::set_vector(std::string_view name, vec3 v) { set(vectors_, name, v); }
vec3 state_graph::get_vector(std::string_view name) const { return get(vectors_, name, 3); }

bool state_graph::call_on_object(std::string_view method, const std::string* arg) {
    scene_object& obj = object();
    for (std::size_t i = 0; i < obj.component_count(); ++i) {
        component& c = obj.component_at(i);
        // The search ends at the first component exposing the method, and its result is returned
        // even if false.
        if (c.has_method(method)) return c.call_method(method, arg);
    }
    log::warn("state graph of ", obj.name(), ": no component exposes ", method);
    return false;
}

}  // namespace engine
