#pragma once
// The scene: owns every scene object, runs the fixed tick, and keeps the timed sequences,
// repeating timers and delayed destructions.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/core/scratch.hpp"
#include "engine/time/clock.hpp"
#include "engine/time/sequence.hpp"

namespace engine {

class physics_world;
class host_queue;

/// A template: a builder that fills in a freshly created object (components, children, values).
struct prefab {
    std::string name;
    std::function<void(scene_object&)> build;
};

class scene {
public:
    scene();
    ~scene();
    scene(const scene&) = delete;
    scene& operator=(const scene&) = delete;

    /// An empty object under `parent` (nullptr: the root).
    scene_object& create(std::string name, scene_object* parent = nullptr);
    /// A fresh object tree from a template. Hooks (`awake`, `on_enable`) run once the whole
    /// tree is built, inside this call; `start` runs on the next tick.
    scene_object& instantiate(const prefab& p, scene_object* parent = nullptr);
    scene_object& instantiate(const prefab& p, vec3 world_position, quat world_rotation,
                              scene_object* parent = nullptr);

    /// The first active object of that name (searching roots, then depth-first); nullptr if none.
    scene_object* find(std::string_view name) const;
    /// The first active object with that tag; nullptr if none.
    scene_object* find_with_tag(std::string_view tag) const;
    std::vector<scene_object*> find_all_with_tag(std::string_view tag) const;
    /// The same into `out` (cleared first): a caller that keeps `out` allocates nothing.
    void find_all_with_tag(std::string_view tag, std::vector<scene_object*>& out) const;
    /// Every object, active or not, in tree order.
    std::vector<scene_object*> all_objects() const;
    std::size_t object_count() const { return object_count_; }
    std::size_t root_count() const { return roots_.size(); }
    scene_object& root(std::size_t i) const { return *roots_[i]; }

    /// Destruction at the end of this tick (delay 0) or after `delay` s of scaled time.
    void destroy(scene_object& obj, double delay = 0);
    /// Destroys everything now (outside a tick): used when a run ends.
    void clear();

    /// Runs `builder` at the very beginning of the next tick, inside it (a scene loaded this way
    /// is created in that tick: sequences its objects start resume on the tick after).
    void load(std::function<void()> builder) { loads_.push_back(std::move(builder)); }

    /// Runs one tick: loads → start of new components → physics steps due (contacts delivered)
    /// → update → sequences and timers → host messages → destruction.
    void tick();
    /// Between `begin_frame` and the tick that follows it, the UI routes the frame's input
    /// (presses fire their handlers): a sequence started there takes its first step inside the
    /// call that starts it, as always, and its second on the next frame's tick, not this one's.
    void begin_frame() { in_frame_ = true; }

    game_clock& clock() { return clock_; }
    const game_clock& clock() const { return clock_; }
    /// Negative or not a number: 0.
    void set_time_scale(double s) { clock_.time_scale = s >= 0 ? s : 0; }

    /// Counts the changes that may change what the UI lays out: objects the UI has walked
    /// (scene_object::ui_seen) made children of, switched, reparented, rescaled or destroyed,
    /// their components added or switched, and components of the UI's kinds added anywhere.
    std::uint64_t ui_epoch() const { return ui_epoch_; }
    /// The tree changed: an object made, destroyed, moved, switched or given another tag.
    void reshaped() { ++shape_epoch_; }
    /// Tells this scene from any other, also one made later at the same address.
    std::uint64_t id() const { return id_; }
    void touch_ui() { ++ui_epoch_; }

    physics_world& physics() { return *physics_; }
    host_queue& host() { return *host_; }

    /// Called once per tick after `update` and before sequences (renderers, input devices).
    void add_late_hook(std::function<void()> fn) { late_hooks_.push_back(std::move(fn)); }

    // Used by components (see component.hpp).
    void start_sequence(component& owner, sequence seq, std::string_view name);
    void stop_sequences(const component& owner, std::string_view name);
    void stop_all_sequences(const component& owner);
    bool is_sequence_running(const component& owner, std::string_view name) const;
    void add_timer(component& owner, std::string_view method, double first_delay, double rate, bool repeat);
    void cancel_timers(const component& owner, std::string_view method);
    bool has_timer(const component& owner, std::string_view method) const;

    /// Runs `fn` as a hook of `c`: an exception is logged with the object's name, never rethrown.
    template <class F>
    void guarded(component& c, const char* hook, F&& fn);

private:
    friend class scene_object;
    friend class component;

    struct running_sequence : recycled {
        component* owner;
        recycled_string name;
        sequence seq;
        double remaining = 0;
        sequence::wait_kind wait = sequence::wait_kind::none;
        bool fresh = false;  // started during the current frame: first resumed on the next
        bool stopped = false;
        bool running = false;
    };
    struct timer {
        component* owner;
        recycled_string method;
        double remaining;
        double rate;
        bool repeat;
        bool cancelled = false;
    };
    struct delayed_destroy {
        handle<scene_object> target;
        double remaining;
    };

    void register_component(component& c);
    void bring_up(component& c);
    void build(const prefab& p, scene_object& root);
    void on_built(scene_object& root);
    void activate_tree(scene_object& obj);
    void deactivate_tree(scene_object& obj);
    void enable_component(component& c);
    void wait_for_start(component& c);
    void disable_component(component& c);
    void destroy_now(scene_object& obj);
    void resume(running_sequence& r);
    void mark_stopped(running_sequence& r);
    void cancel_timer(timer& t);
    void run_starts();
    void run_updates();
    void run_sequences();
    void run_timers();
    void run_destructions();
    void log_exception(component& c, const char* hook, const char* what);

    game_clock clock_;
    recycled_vector<std::unique_ptr<scene_object>> roots_;
    struct start_entry {
        std::uint64_t serial;
        handle<component> target;
    };
    // Components with an update of their own, in creation order; null where destroyed.
    std::vector<component*> updaters_;
    std::size_t dead_updaters_ = 0;
    // Components switched on and not yet started; the starts take them in creation order.
    std::vector<start_entry> ready_;
    std::vector<start_entry> starting_list_;
    std::vector<start_entry>* starting_ = nullptr;  // the pass of starts running, if any
    std::size_t start_index_ = 0;
    std::uint64_t start_at_ = 0, start_limit_ = 0;
    std::uint64_t next_serial_ = 1;
    std::uint64_t ui_epoch_ = 0;
    std::uint64_t shape_epoch_ = 0;
    // The last answers of find_all_with_tag, by tag, while the tree keeps its shape (pop-ups
    // ask every tick where the other texts are).
    struct tag_answer {
        std::string tag;
        std::uint64_t epoch = 0;
        std::vector<scene_object*> found;
    };
    mutable std::vector<tag_answer> tag_answers_;
    std::uint64_t id_;
    std::vector<std::unique_ptr<running_sequence>> sequences_;
    std::deque<timer> timers_;  // a deque: timers added by a called method leave the others in place
    std::vector<delayed_destroy> delayed_;
    std::vector<handle<scene_object>> to_destroy_;
    std::vector<std::function<void()>> late_hooks_;
    std::vector<std::function<void()>> loads_;
    std::unique_ptr<physics_world> physics_;
    std::unique_ptr<host_queue> host_;
    std::size_t object_count_ = 0;
    bool in_tick_ = false;
    bool in_frame_ = false;  // the input of a frame is being routed, its tick not yet run
    scratch_pool<scene_object*> object_lists_;  // trees walked while objects come and go
    scratch_pool<handle<scene_object>> handle_lists_;
};

template <class F>
void scene::guarded(component& c, const char* hook, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        log_exception(c, hook, e.what());
    } catch (...) {
        log_exception(c, hook, "unknown error");
    }
}

}  // namespace engine
