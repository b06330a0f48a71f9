#pragma once
// State graphs: a component with named variables and events, whose behaviour (what an event
// does over time) is a small class supplied by content when the object is built.
#include <array>
#include <map>
#include <memory>
#include <vector>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

class state_graph;

/// What a state graph does. Every hook has an empty default. Hooks run on the main thread;
/// the behaviour lives exactly as long as its graph, so sequences it starts on the graph may
/// keep a pointer to it (take it by value: coroutine parameters must not be references). Its
/// memory is recycled: pop-ups and props make one each time they are made.
struct graph_behaviour : recycled {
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
    /// A graph with no behaviour: events are ignored until one is set.
    state_graph() = default;
    /// A graph driven by `b` (built by content with the object).
    explicit state_graph(std::unique_ptr<graph_behaviour> b) : behaviour_(std::move(b)) {}

    /// Replaces the behaviour (nullptr: none). The old behaviour's sequences on this graph are
    /// stopped first; the new one gets `on_start` at once if the graph has started. A behaviour
    /// may replace itself from its own hooks: the old one lives until the next update.
    void set_behaviour(std::unique_ptr<graph_behaviour> b);
    /// The current behaviour, nullptr if none.
    graph_behaviour* behaviour() const { return behaviour_.get(); }

    /// Hands `event` to the behaviour at once. Without a behaviour the event is ignored, with
    /// one log line per event name.
    void send(std::string_view event);

    // Variables, one table per kind: a float and a bool may share a name. Reading a variable
    // never set gives 0 / false / zero and one log line per kind and name.
    /// Float variable (units are the content's).
    void set_float(std::string_view name, float v);
    /// Float variable, 0 if never set.
    float get_float(std::string_view name) const;
    /// Bool variable.
    void set_bool(std::string_view name, bool v);
    /// Bool variable, false if never set.
    bool get_bool(std::string_view name) const;
    /// Int variable.
    void set_int(std::string_view name, int v);
    /// Int variable, 0 if never set.
    int get_int(std::string_view name) const;
    /// Vector variable (world units where it is a position or offset).
    void set_vector(std::string_view name, vec3 v);
    /// Vector variable, zero if never set.
    vec3 get_vector(std::string_view name) const;
    /// The variable exists in the table of that kind (never logs).
    bool has_float(std::string_view name) const { return floats_.count(name) != 0; }
    /// See `has_float`.
    bool has_bool(std::string_view name) const { return bools_.count(name) != 0; }
    /// See `has_float`.
    bool has_int(std::string_view name) const { return ints_.count(name) != 0; }
    /// See `has_float`.
    bool has_vector(std::string_view name) const { return vectors_.count(name) != 0; }

    /// The state the behaviour says it is in, for logs and state dumps ("" until set).
    const std::string& active_state() const { return active_state_; }
    /// Set by the behaviour when it changes state.
    void set_active_state(std::string_view s) { active_state_.assign(s); }

    /// Calls the method exposed as `method` on the first component of this object that has it
    /// (this graph included); false, with a log line, if none has.
    bool call_on_object(std::string_view method, const std::string* arg = nullptr);

    /// Runs the behaviour's `on_start`.
    void start() override;
    /// Runs the behaviour's `on_update` with this tick's scaled frame time.
    void update() override;

private:
    // Variables are made as a graph's object is made (pop-ups, props): their memory is recycled.
    using key = std::basic_string<char, std::char_traits<char>, recycling_allocator<char>>;
    template <class T>
    using table = std::map<key, T, std::less<>, recycling_allocator<std::pair<const key, T>>>;
    template <class T>
    void set(table<T>& t, std::string_view name, T v);
    template <class T>
    T get(const table<T>& t, std::string_view name, int kind) const;
    /// True the first time `name` is noted under `kind`.
    bool first_note(int kind, std::string_view name) const;

    std::unique_ptr<graph_behaviour> behaviour_;
    std::vector<std::unique_ptr<graph_behaviour>> retired_;  // replaced, maybe still running a hook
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
