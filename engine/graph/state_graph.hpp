#pragma once
// State graphs: a component with named variables and events, whose behaviour (what an event
// does over time) is a small class supplied by content when the object is built.
#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

class state_graph;

/// What a state graph does. Every hook has an empty default. Hooks run on the main thread;
/// the behaviour lives exactly as long as its graph, so sequences it starts on the graph may
/// keep a pointer to it (take it by value: coroutine parameters must not be references).
struct graph_behaviour {
    virtual ~graph_behaviour();
    /// An event sent with `state_graph::send`, inside that call.
    virtual void on_event(state_graph& graph, std::string_view event);
    /// Every tick the graph is active; `frame_time` is scaled game time in seconds (0 paused).
    virtual void on_update(state_graph& graph, double frame_time);
    /// Once, when the graph starts (or at once if the behaviour is set after that).
    virtual void on_start(state_graph& graph);
};

class state_graph : public component {
public:
    state_graph() = default;
    explicit state_graph(std::unique_ptr<graph_behaviour> b) : behaviour_(std::move(b)) {}

    /// Replaces the behaviour (nullptr: none).
    void set_behaviour(std::unique_ptr<graph_behaviour> b);
    graph_behaviour* behaviour() const { return behaviour_.get(); }

    /// Hands `event` to the behaviour at once. Without a behaviour the event is ignored, with
    /// one log line per event name.
    void send(std::string_view event);

    // Variables, one table per kind: a float and a bool may share a name. Reading a variable
    // never set gives 0 / false / zero and one log line per kind and name.
    void set_float(std::string_view name, float v);
    float get_float(std::string_view name) const;
    void set_bool(std::string_view name, bool v);
    bool get_bool(std::string_view name) const;
    void set_int(std::string_view name, int v);
    int get_int(std::string_view name) const;
    void set_vector(std::string_view name, vec3 v);
    vec3 get_vector(std::string_view name) const;
    /// The variable exists in the table of that kind.
    bool has_float(std::string_view name) const { return floats_.count(name) != 0; }
    bool has_bool(std::string_view name) const { return bools_.count(name) != 0; }
    bool has_int(std::string_view name) const { return ints_.count(name) != 0; }
    bool has_vector(std::string_view name) const { return vectors_.count(name) != 0; }

    /// The state the behaviour says it is in, for logs and state dumps ("" until set).
    const std::string& active_state() const { return active_state_; }
    void set_active_state(std::string_view s) { active_state_.assign(s); }

    /// Calls the method exposed as `method` on the first component of this object that has it
    /// (this graph included); false, with a log line, if none has.
    bool call_on_object(std::string_view method, const std::string* arg = nullptr);

    void start() override;
    void update() override;

private:
    template <class T>
    using table = std::map<std::string, T, std::less<>>;
    template <class T>
    void set(table<T>& t, std::string_view name, T v);
    template <class T>
    T get(const table<T>& t, std::string_view name, int kind) const;
    /// True the first time `name` is noted under `kind`.
    bool first_note(int kind, std::string_view name) const;

    std::unique_ptr<graph_behaviour> behaviour_;
    table<float> floats_;
    table<bool> bools_;
    table<int> ints_;
    table<vec3> vectors_;
    std::string active_state_;
    // Names already logged: missing float, bool, int, vector variables, then ignored events.
    mutable std::array<std::set<std::string, std::less<>>, 5> noted_;
    bool started_ = false;
};

}  // namespace engine
