/*
 * Drives a scene in fixed ticks: queued loads, starts, physics, updates, late hooks, sequences,
 * timers, host messages, then destructions, and after those the clock. Objects live in a tree of
 * unique_ptrs under roots_, while updaters, sequences and timers hold raw component pointers, so
 * destroy_now must unhook a component from all three before its memory goes. The update, sequence
 * and timer passes walk by index up to a size taken at the start, and removal in mid-pass only
 * marks an entry, because hooks can add or stop things. Component hooks run through guarded, so
 * one that throws is logged and the tick goes on.
 */
#include "engine/core/scene.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/host/host_queue.hpp"
#include "engine/physics/world.hpp"

namespace engine {

namespace {
// Slack for rounding when remainders are counted down: taking 0.1 from 1.0 ten times leaves about
// 1.4e-16 rather than 0, which would otherwise cost one more tick.
constexpr double wait_epsilon = 1e-7;
}

namespace {
std::uint64_t scenes_made = 0;
}

scene::scene()
    : id_(++scenes_made), physics_(std::make_unique<physics_world>(*this)), host_(std::make_unique<host_queue>()) {}

// Called in the destructor's body, while physics_ and host_ still exist, because teardown hooks
// may still reach them.
scene::~scene() { clear(); }

scene_object& scene::create(std::string name, scene_object* parent) {
    auto obj = std::unique_ptr<scene_object>(new scene_object(*this, std::move(name)));
    scene_object& ref = *obj;
    ref.parent_ = parent;
    ref.in_scene_ = !parent || parent->in_scene_;
    reshaped();
    if (parent && parent->ui_seen_) touch_ui();
    // A child made under an object still being built is marked too; on_built clears the mark over
    // the whole tree before it activates anything.
    ref.building_ = parent && parent->building_;
    (parent ? parent->children_ : roots_).push_back(std::move(obj));
    ++object_count_;
    return ref;
}

scene_object& scene::instantiate(const prefab& p, scene_object* parent) {
    scene_object& root = create(p.name, parent);
    build(p, root);
    on_built(root);
    return root;
}

void scene::build(const prefab& p, scene_object& root) {
    root.building_ = true;
    if (!p.build) return;
    try {
        p.build(root);
    } catch (...) {
        // No half-built object is left behind: it goes at once, and the error goes on up.
        destroy_now(root);
        throw;
    }
}

scene_object& scene::instantiate(const prefab& p, vec3 world_position, quat world_rotation, scene_object* parent) {
    scene_object& root = create(p.name, parent);
    build(p, root);
    root.set_rotation(world_rotation);
    root.set_position(world_position);
    on_built(root);
    return root;
}

void scene::on_built(scene_object& root) {
    {
        scratch_pool<scene_object*>::lease tree(object_lists_);
        root.collect_subtree(*tree);
        for (auto* o : *tree) o->building_ = false;
    }
    if (root.active_in_scene()) activate_tree(root);
}

namespace {
/// Depth first through the active part of a tree; `pick` decides.
template <class F>
scene_object* first_active(const scene_object& o, F&& pick) {
    if (!o.active_self()) return nullptr;
    if (pick(o)) return const_cast<scene_object*>(&o);
    for (std::size_t i = 0; i < o.child_count(); ++i)
        if (auto* found = first_active(o.child(i), pick)) return found;
    return nullptr;
}
template <class F>
void all_active(const scene_object& o, F&& pick, std::vector<scene_object*>& out) {
    if (!o.active_self()) return;
    if (pick(o)) out.push_back(const_cast<scene_object*>(&o));
    for (std::size_t i = 0; i < o.child_count(); ++i) all_active(o.child(i), pick, out);
}
}  // namespace

scene_object* scene::find(std::string_view name) const {
    auto pick = [&](const scene_object& o) { return o.name() == name; };
    for (auto& r : roots_)
        if (auto* found = first_active(*r, pick)) return found;
    return nullptr;
}

scene_object* scene::find_with_tag(std::string_view tag) const {
    auto pick = [&](const scene_object& o) { return o.tag() == tag; };
    for (auto& r : roots_)
        if (auto* found = first_active(*r, pick)) return found;
    return nullptr;
}

std::vector<scene_object*> scene::find_all_with_tag(std::string_view tag) const {
    std::vector<scene_object*> out;
    find_all_with_tag(tag, out);
    return out;
}

void scene::find_all_with_tag(std::string_view tag, std::vector<scene_object*>& out) const {
    out.clear();
    tag_answer* answer = nullptr;
    for (auto& a : tag_answers_)
        if (a.tag == tag) answer = &a;
    // A cached answer counts only while nothing has called reshaped() since: stored when
    // shape_epoch_ is 5 it carries 6, and the next change makes the wanted value 7.
    if (answer && answer->epoch == shape_epoch_ + 1) {
        out.insert(out.end(), answer->found.begin(), answer->found.end());
        return;
    }
    auto pick = [&](const scene_object& o) { return o.tag() == tag; };
    for (auto& r : roots_) all_active(*r, pick, out);
    if (!answer && tag_answers_.size() < 8) answer = &tag_answers_.emplace_back(tag_answer{std::string(tag), 0, {}});
    if (answer) {
        answer->found.assign(out.begin(), out.end());
        answer->epoch = shape_epoch_ + 1;  // 0 is never current
    }
}

std::vector<scene_object*> scene::all_objects() const {
    std::vector<scene_object*> out;
    out.reserve(object_count_);
    for (auto& r : roots_) r->collect_subtree(out);
    return out;
}

void scene::register_component(component& c) {
    c.serial_ = next_serial_++;
    if (!c.has_update_) return;
    // The index lets destroy_now blank this slot without a search; run_destructions must rewrite
    // it whenever it packs the list.
    c.registry_index_ = updaters_.size();
    updaters_.push_back(&c);
}

void scene::bring_up(component& c) {
    if (!c.awoken_) {
        // Set before the hook, so an awake that leads back here does not run twice, and one that
        // throws is not tried again.
        c.awoken_ = true;
        guarded(c, "awake", [&] { c.awake(); });
    }
    if (c.enabled_ && !c.destroyed_ && c.object_->active_in_scene()) enable_component(c);
}

void scene::activate_tree(scene_object& obj) {
    // Handles instead of raw pointers: a hook run for one object may remove another that is still
    // ahead in the list, and its handle then gives null.
    scratch_pool<handle<scene_object>>::lease handles(handle_lists_);
    {
        scratch_pool<scene_object*>::lease tree(object_lists_);
        obj.collect_subtree(*tree);
        for (auto* o : *tree) handles->push_back(o->self());
    }
    for (auto& h : *handles) {
        scene_object* o = h.get();
        if (!o || !o->active_in_scene()) continue;
        // Index loop: a hook may add components to this object.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            component& c = *o->components_[i];
            if (c.destroyed_ || !o->active_in_scene()) continue;
            bring_up(c);
        }
    }
}

void scene::deactivate_tree(scene_object& obj) {
    scratch_pool<scene_object*>::lease tree(object_lists_);
    obj.collect_subtree(*tree);
    for (auto* o : *tree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            component& c = *o->components_[i];
            // Sequences end for good when their object is switched off, even on a component that
            // is itself disabled. Timers are not touched here, and run_timers keeps counting them
            // down.
            if (c.live_sequences_) stop_all_sequences(c);
            if (c.enable_called_) disable_component(c);
        }
    }
}

void scene::enable_component(component& c) {
    if (c.enable_called_) return;
    // The flag pairs the hooks: on_disable runs only after an on_enable, and neither runs twice in
    // a row. It is set before the hook so that switching off inside on_enable still gets its
    // on_disable.
    c.enable_called_ = true;
    if (!c.started_) wait_for_start(c);
    guarded(c, "on_enable", [&] { c.on_enable(); });
}

void scene::wait_for_start(component& c) {
    // A component switched on while the starts run, and made before they began, starts in this
    // same pass if its turn has not come yet (the starts go in order of creation).
    if (starting_ && c.serial_ > start_at_ && c.serial_ < start_limit_) {
        auto& batch = *starting_;
        // The search begins behind the entry now starting. With 3 and 8 in the batch and 3
        // running, switching on 5 puts it between them and it starts next; switching on 2 fails
        // the test above and waits for the next tick.
        auto it = std::upper_bound(batch.begin() + std::ptrdiff_t(start_index_ + 1), batch.end(), c.serial_,
                                   [](std::uint64_t serial, const start_entry& e) { return serial < e.serial; });
        batch.insert(it, {c.serial_, c.self()});
        return;
    }
    ready_.push_back({c.serial_, c.self()});
}

void scene::disable_component(component& c) {
    if (!c.enable_called_) return;
    c.enable_called_ = false;
    guarded(c, "on_disable", [&] { c.on_disable(); });
}

void scene::destroy(scene_object& obj, double delay) {
    if (delay > 0) {
        delayed_.push_back({obj.self(), delay});
        return;
    }
    // A second request in the same tick adds nothing, and neither does one for an object that
    // destroy_now is already taking down.
    if (obj.destroy_pending_) return;
    obj.destroy_pending_ = true;
    to_destroy_.push_back(obj.self());
}

void scene::destroy_now(scene_object& obj) {
    // The hooks run below may start sequences, set timers, add components or create children
    // under the dying tree: go round until nothing new is left, so nothing outlives the tree.
    scratch_pool<scene_object*>::lease lease(object_lists_);
    std::vector<scene_object*>& tree = *lease;
    auto still_alive = [](const scene_object* o) {
        if (o->life_->alive) return true;
        for (auto& cp : o->components_)
            if (!cp->destroyed_) return true;
        return false;
    };
    for (;;) {
        tree.clear();
        obj.collect_subtree(tree);
        if (std::none_of(tree.begin(), tree.end(), still_alive)) break;
        reshaped();
        for (auto* o : tree) {
            o->destroy_pending_ = true;  // bodies going away rebuild nothing
            if (o->ui_seen_) touch_ui();
        }
        // Two passes: disabling covers the whole tree before the first on_destroy runs, so that
        // hook finds its neighbours switched off but still in memory.
        for (auto* o : tree)
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                component& c = *o->components_[i];
                if (c.destroyed_) continue;
                if (c.live_sequences_) stop_all_sequences(c);
                if (c.live_timers_) cancel_timers(c, {});
                if (c.enable_called_) disable_component(c);
            }
        for (auto* o : tree) {
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                component& c = *o->components_[i];
                if (c.destroyed_) continue;
                if (c.awoken_) guarded(c, "on_destroy", [&] { c.on_destroy(); });
                // Whatever the hooks started dies with the component.
                if (c.live_sequences_) stop_all_sequences(c);
                if (c.live_timers_) cancel_timers(c, {});
                c.destroyed_ = true;
                c.life_->alive = false;
                if (c.has_update_) {
                    // Blanked rather than erased, since run_updates may be walking the list and
                    // the other components' registry_index_ must stay right.
                    updaters_[c.registry_index_] = nullptr;
                    ++dead_updaters_;
                }
            }
            o->life_->alive = false;
        }
    }
    auto& list = obj.parent_ ? obj.parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &obj; });
    // `tree` is the last collection, taken in the round that found nothing alive, so it also
    // counts children the hooks created.
    object_count_ -= tree.size();
    if (it != list.end()) list.erase(it);  // frees the subtree
    // Needed a second time: a hook that called find_all_with_tag during the teardown may have
    // cached pointers into the tree just freed.
    reshaped();
}

void scene::clear() {
    to_destroy_.clear();
    delayed_.clear();
    while (!roots_.empty()) destroy_now(*roots_.back());
    // Emptied only after the objects are gone, because destroy_now still reaches into these lists.
    // A root created by a teardown hook is taken by the loop above as well.
    sequences_.clear();
    timers_.clear();
    updaters_.clear();
    dead_updaters_ = 0;
    ready_.clear();
}

void scene::tick() {
    in_tick_ = true;
    host_->seal();
    if (!loads_.empty()) {
        // Moved out first, so a builder that calls load() queues its own for the next tick instead
        // of growing the list being walked.
        auto loads = std::move(loads_);
        loads_.clear();
        for (auto& l : loads) l();
    }
    // New components start before the physics step, so a fresh object meets the world in the
    // state its start gives it (a spawned block is already a trigger, a prop already placed).
    run_starts();
    // Physics steps due in scaled time.
    clock_.physics_accumulator += clock_.frame_time();
    int steps = 0;
    // Physics runs in whole steps and the remainder carries over: with a step of 0.02 and 0.05 in
    // the accumulator, two steps run and about 0.01 stays.
    while (clock_.physics_accumulator + wait_epsilon >= game_clock::physics_step &&
           steps < game_clock::max_physics_steps_per_tick) {
        clock_.physics_accumulator -= game_clock::physics_step;
        physics_->step(float(game_clock::physics_step));
        physics_->deliver_contacts();
        ++steps;
    }
    // At the cap the backlog is dropped, so a burst of scaled time cannot pile up steps for later
    // ticks.
    if (steps == game_clock::max_physics_steps_per_tick) clock_.physics_accumulator = 0;

    run_updates();
    for (auto& hook : late_hooks_) hook();
    run_sequences();
    run_timers();
    host_->deliver(*this);
    run_destructions();

    clock_.time += clock_.frame_time();
    clock_.unscaled_time += game_clock::tick_seconds;
    ++clock_.tick;
    for (auto& r : sequences_) r->fresh = false;
    in_tick_ = false;
    in_frame_ = false;
}

void scene::run_starts() {
    // Only components switched on since the last pass wait here (one switched off again before
    // its turn joins again when it is next switched on). Components created by the starts below
    // wait for the next tick.
    if (ready_.empty()) return;
    std::swap(ready_, starting_list_);
    auto& batch = starting_list_;
    std::sort(batch.begin(), batch.end(),
              [](const start_entry& a, const start_entry& b) { return a.serial < b.serial; });
    starting_ = &batch;
    start_limit_ = next_serial_;
    for (start_index_ = 0; start_index_ < batch.size(); ++start_index_) {
        component* c = batch[start_index_].target.get();
        // A component switched off and on again while waiting is listed twice; started_ makes the
        // second entry do nothing.
        if (!c || c->started_ || !c->is_active_and_enabled()) continue;
        start_at_ = c->serial_;
        c->started_ = true;
        guarded(*c, "start", [&] { c->start(); });
    }
    starting_ = nullptr;
    batch.clear();
}

void scene::run_updates() {
    // Updaters registered by an update lie beyond n and wait for the next tick. Adding them may
    // reallocate the vector, hence the index.
    const std::size_t n = updaters_.size();
    for (std::size_t i = 0; i < n; ++i) {
        component* c = updaters_[i];
        if (!c || !c->started_ || !c->is_active_and_enabled()) continue;
        guarded(*c, "update", [&] { c->update(); });
    }
}

void scene::start_sequence(component& owner, sequence seq, std::string_view name) {
    if (!seq.valid()) return;
    if (owner.destroyed_ || !owner.object_->active_in_scene()) {
        log::warn("sequence ", name, " not started: ", owner.object_->name(), " is inactive");
        return;
    }
    auto entry = std::make_unique<running_sequence>();
    entry->owner = &owner;
    entry->name.assign(name.data(), name.size());
    entry->seq = std::move(seq);
    entry->fresh = in_tick_ || in_frame_;
    running_sequence& r = *entry;
    // Listed and counted before the first resume, because the body may stop itself by name or
    // start another sequence. The unique_ptr keeps `r` in place when the list grows.
    sequences_.push_back(std::move(entry));
    ++owner.live_sequences_;
    resume(r);
}

void scene::resume(running_sequence& r) {
    auto h = r.seq.raw();
    h.promise().wait = sequence::wait_kind::none;
    r.running = true;
    // The coroutine runs to its next suspension inside this call. While `running` is set, a stop
    // only marks the entry, since a coroutine's frame must not be destroyed while it executes; the
    // reset happens below, once control is back.
    h.resume();
    r.running = false;
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
            log_exception(*r.owner, r.name.empty() ? "sequence" : r.name.c_str(), e.what());
        } catch (...) {
            log_exception(*r.owner, r.name.empty() ? "sequence" : r.name.c_str(), "unknown error");
        }
        h.promise().error = nullptr;
        mark_stopped(r);
    }
    if (h.done()) mark_stopped(r);
    if (r.stopped) {
        r.seq.reset();
        return;
    }
    r.wait = h.promise().wait;
    r.remaining = h.promise().wait_seconds;
}

void scene::run_sequences() {
    const std::size_t n = sequences_.size();
    const double dt = clock_.frame_time();
    for (std::size_t i = 0; i < n; ++i) {
        running_sequence& r = *sequences_[i];
        if (r.stopped || r.fresh) continue;
        if (r.wait == sequence::wait_kind::seconds) {
            // With 0.05 s to wait and a dt of 0.02, the remainder goes 0.03, 0.01, -0.01 and the
            // third pass resumes. The overshoot is not carried into the next wait, whose length
            // resume writes afresh. Other kinds of wait resume on the next pass.
            r.remaining -= dt;
            if (r.remaining > wait_epsilon) continue;
        }
        resume(r);
    }
    std::erase_if(sequences_, [](auto& r) { return r->stopped && !r->running; });
}

void scene::mark_stopped(running_sequence& r) {
    if (r.stopped) return;
    r.stopped = true;
    --r.owner->live_sequences_;
}

void scene::stop_sequences(const component& owner, std::string_view name) {
    if (!owner.live_sequences_) return;
    for (auto& r : sequences_) {
        if (r->owner != &owner || r->stopped || r->name != name) continue;
        mark_stopped(*r);
        if (!r->running) r->seq.reset();
    }
}

void scene::stop_all_sequences(const component& owner) {
    if (!owner.live_sequences_) return;
    for (auto& r : sequences_) {
        if (r->owner != &owner || r->stopped) continue;
        mark_stopped(*r);
        if (!r->running) r->seq.reset();
    }
}

bool scene::is_sequence_running(const component& owner, std::string_view name) const {
    if (!owner.live_sequences_) return false;
    for (auto& r : sequences_)
        if (r->owner == &owner && !r->stopped && r->name == name) return true;
    return false;
}

void scene::add_timer(component& owner, std::string_view method, double first_delay, double rate, bool repeat) {
    timers_.push_back({&owner, recycled_string(method.data(), method.size()), first_delay, rate, repeat});
    ++owner.live_timers_;
}

void scene::cancel_timer(timer& t) {
    if (t.cancelled) return;
    // Only marked: run_timers may be in the middle of the deque, and it erases the marked ones
    // when its walk is over.
    t.cancelled = true;
    --t.owner->live_timers_;
}

void scene::cancel_timers(const component& owner, std::string_view method) {
    if (!owner.live_timers_) return;
    for (auto& t : timers_)
        if (t.owner == &owner && (method.empty() || t.method == method)) cancel_timer(t);
}

bool scene::has_timer(const component& owner, std::string_view method) const {
    if (!owner.live_timers_) return false;
    for (auto& t : timers_)
        if (t.owner == &owner && !t.cancelled && t.method == method) return true;
    return false;
}

void scene::run_timers() {
    const double dt = clock_.frame_time();
    const std::size_t n = timers_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A called method may add timers (at the end: this one stays where it is).
        if (timers_[i].cancelled) continue;
        timers_[i].remaining -= dt;
        int fired = 0;
        // A fast timer catches up within the tick: with 0.25 left, a rate of 0.25 and a dt of 1,
        // the remainder goes -0.75, -0.5, -0.25, 0, 0.25 and the method is called four times.
        // After eight calls the rest waits for the next tick.
        while (!timers_[i].cancelled && timers_[i].remaining <= wait_epsilon && fired < 8) {
            component* owner = timers_[i].owner;
            const recycled_string& method = timers_[i].method;
            // Rescheduled or cancelled before the call, so the method can cancel its own repeat,
            // or set the same timer anew without losing it afterwards. A repeat whose rate is not
            // above 0 fires once.
            if (timers_[i].repeat && timers_[i].rate > 0) {
                timers_[i].remaining += timers_[i].rate;
            } else {
                cancel_timer(timers_[i]);
            }
            ++fired;
            guarded(*owner, method.c_str(), [&] {
                if (!owner->call_method(method)) log::warn("no method ", method, " on ", owner->object().name());
            });
        }
    }
    std::erase_if(timers_, [](const timer& t) { return t.cancelled; });
}

void scene::run_destructions() {
    for (std::size_t i = 0; i < delayed_.size(); ++i) {
        auto& d = delayed_[i];
        if (!d.target) continue;
        d.remaining -= clock_.frame_time();
        if (d.remaining <= wait_epsilon) {
            destroy(*d.target);
            d.target.reset();
        }
    }
    std::erase_if(delayed_, [](const delayed_destroy& d) { return !d.target; });
    // on_destroy hooks may ask for more destructions; they happen in this same pass.
    for (std::size_t i = 0; i < to_destroy_.size(); ++i)
        if (scene_object* o = to_destroy_[i].get()) destroy_now(*o);
    to_destroy_.clear();
    // Packing moves entries, so it is done here, after the update pass has finished its walk, and
    // only when blanks are the majority: 100 slots with 51 blank are packed, with 50 they are not.
    if (updaters_.size() > 64 && dead_updaters_ * 2 > updaters_.size()) {
        std::erase(updaters_, nullptr);
        dead_updaters_ = 0;
        for (std::size_t i = 0; i < updaters_.size(); ++i) updaters_[i]->registry_index_ = i;
    }
}

void scene::log_exception(component& c, const char* hook, const char* what) {
    log::warn("error in ", hook, " of ", c.object_ ? c.object_->name() : std::string("?"), ": ", what);
}

}  // namespace engine
