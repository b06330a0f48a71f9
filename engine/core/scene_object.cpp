/*
 * Implements a tree whose nodes are owned by their parent's child list, or by the scene's root
 * list. Each node stores a local transform; world values come from recursion up the parents, and
 * the world setters convert back through the parent. Whether a node is live is cached in
 * `in_scene_` and pushed down the tree. A change of activity or parent notes the old flag, makes
 * the change, refreshes the cache, and then has the scene activate or deactivate the subtree if
 * the flag flipped.
 */
#include "engine/core/scene_object.hpp"

#include <algorithm>
#include <cassert>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/world.hpp"

namespace engine {

scene_object::scene_object(scene& s, std::string name) : scene_(&s), name_(std::move(name)) {}

// Handles made by `self()` share `life_`, which can outlive the object, so the flag still tells
// them it is gone.
scene_object::~scene_object() { life_->alive = false; }

void scene_object::set_tag(std::string t) {
    tag_ = std::move(t);
    scene_->reshaped();
}

// An index such as 32 or -1 is logged and the old layer stays. Setting the current layer again
// costs no refilter.
void scene_object::set_layer(int layer) {
    if (layer < 0 || layer > 31) {
        log::print("layer ", layer, " out of range for ", name_);
        return;
    }
    if (layer == layer_) return;
    layer_ = layer;
    scene_->physics().refilter(*this);
}

void scene_object::refresh_in_scene() {
    const bool now = active_ && (!parent_ || parent_->in_scene_);
    // An unchanged flag leaves the descendants' as they are (they derive from it alone).
    if (now == in_scene_) return;
    // Stored before the loop because each child reads its parent's flag.
    in_scene_ = now;
    for (auto& ch : children_) ch->refresh_in_scene();
}

void scene_object::set_active(bool on) {
    if (on == active_) return;
    const bool was = active_in_scene();
    active_ = on;
    scene_->reshaped();
    ui_changed();
    refresh_in_scene();
    if (building_) return;
    const bool now = active_in_scene();
    // Under an inactive ancestor both flags are false, so neither call is made.
    if (!was && now) scene_->activate_tree(*this);
    if (was && !now) scene_->deactivate_tree(*this);
}

scene_object* scene_object::find_child(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (auto& c : children_) {
        // The first child with a matching name decides: for "a/b", a second child named "a" is not
        // tried when the first has no "b".
        if (c->name_ != head) continue;
        if (slash == std::string_view::npos) return c.get();
        return c->find_child(path.substr(slash + 1));
    }
    return nullptr;
}

void scene_object::set_parent(scene_object* new_parent, bool keep_world) {
    if (new_parent == parent_) return;
    // The walk starts at `new_parent` itself, so parenting an object to itself is refused too. A
    // cycle would make the recursion up the parents endless.
    for (scene_object* p = new_parent; p; p = p->parent_)
        if (p == this) {
            log::print("cannot parent ", name_, " under its own descendant");
            return;
        }
    // World values derive from the parent chain, so they must be read before `parent_` changes.
    const vec3 wp = position();
    const quat wr = rotation();
    const vec3 ws = lossy_scale();
    const bool was = active_in_scene();
    scene_->reshaped();
    ui_changed();
    if (parent_) parent_->ui_changed();
    if (new_parent) new_parent->ui_changed();

    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
    assert(it != from.end());
    // Ownership is held here while the object is in neither list; erasing the entry while it still
    // owned the object would destroy `this`.
    std::unique_ptr<scene_object> self_ptr = std::move(*it);
    from.erase(it);
    parent_ = new_parent;
    (parent_ ? parent_->children_ : scene_->roots_).push_back(std::move(self_ptr));
    refresh_in_scene();

    if (keep_world) {
        const vec3 ps = parent_ ? parent_->lossy_scale() : vec3{1, 1, 1};
        // A world scale of 2 under a parent scaled by 4 becomes a local scale of 0.5. It is set
        // directly, as the two setters below notify the watchers.
        local_scale_ = scale_div(ws, ps);
        set_rotation(wr);
        set_position(wp);
    } else {
        notify_transform_changed();
    }
    const bool now = active_in_scene();
    if (!building_) {
        if (!was && now) scene_->activate_tree(*this);
        if (was && !now) scene_->deactivate_tree(*this);
    }
}

scene_object& scene_object::add_child(std::string name) { return scene_->create(std::move(name), this); }

void scene_object::set_local_position(vec3 p) {
    local_position_ = p;
    notify_transform_changed();
}

void scene_object::set_local_rotation(quat q) {
    local_rotation_ = q;
    notify_transform_changed();
}

void scene_object::set_local_scale(vec3 s) {
    if (!(s == local_scale_)) ui_changed();
    local_scale_ = s;
    notify_transform_changed();
}

vec3 scene_object::position() const {
    if (!parent_) return local_position_;
    return parent_->transform_point(local_position_);
}

vec3 scene_object::transform_point(vec3 local) const {
    const vec3 here = parent_ ? parent_->transform_point(local_position_) : local_position_;
    // Scale applies first, then rotation, then the offset: with scale 2, no rotation and `here` at
    // x = 5, a local x of 1 lands at 7.
    return here + rotation().rotate(scale_mul(lossy_scale(), local));
}

void scene_object::set_position(vec3 p) {
    if (!parent_) {
        local_position_ = p;
    } else {
        // Undoes `transform_point` in reverse order: offset, rotation, scale. A parent at x = 5
        // with scale 2 and no rotation turns a world x of 7 into a local 1.
        const vec3 rel = parent_->rotation().inverse().rotate(p - parent_->position());
        local_position_ = scale_div(rel, parent_->lossy_scale());
    }
    notify_transform_changed();
}

quat scene_object::rotation() const { return parent_ ? parent_->rotation() * local_rotation_ : local_rotation_; }

void scene_object::set_rotation(quat q) {
    local_rotation_ = parent_ ? parent_->rotation().inverse() * q : q;
    notify_transform_changed();
}

vec3 scene_object::lossy_scale() const {
    return parent_ ? scale_mul(parent_->lossy_scale(), local_scale_) : local_scale_;
}

// Both values are solved through the parent, as in the separate setters. Descendants move along in
// world space, and their watchers are not told either.
void scene_object::set_pose_silently(vec3 p, quat q) {
    if (!parent_) {
        local_position_ = p;
        local_rotation_ = q;
        return;
    }
    const vec3 rel = parent_->rotation().inverse().rotate(p - parent_->position());
    local_position_ = scale_div(rel, parent_->lossy_scale());
    local_rotation_ = parent_->rotation().inverse() * q;
}

void scene_object::ui_changed() {
    if (ui_seen_) scene_->touch_ui();
}

void scene_object::attach(std::unique_ptr<component> c, bool shapes_ui) {
    // Needed even on an object the UI has not walked yet, where `ui_changed` does nothing.
    if (shapes_ui) scene_->touch_ui();
    ui_changed();
    c->object_ = this;
    // Taken before the move empties `c`; it stays valid when the vector grows, since the component
    // itself does not move.
    component& ref = *c;
    components_.push_back(std::move(c));
    scene_->register_component(ref);
    if (building_ || !active_in_scene()) return;
    scene_->bring_up(ref);
}

void scene_object::destroy(double delay) { scene_->destroy(*this, delay); }

void scene_object::notify_transform_changed() {
    for (auto& c : components_)
        if (c->watch_transform_ && !c->destroyed_) c->on_transform_changed();
    for (auto& ch : children_) ch->notify_transform_changed();
}

// Appends parents before their children and does not clear `out` first.
void scene_object::collect_subtree(std::vector<scene_object*>& out) {
    out.push_back(this);
    for (auto& ch : children_) ch->collect_subtree(out);
}

}  // namespace engine
