/*
 * Hands out hidden copies of three prefabs, building ten of each up front and more when the whole
 * pool is showing. The caller must activate what it gets: an object left inactive still counts as
 * idle and is handed out again.
 */
#include "progress/object_pool.hpp"

#include "engine/core/scene_object.hpp"

namespace game {

void object_pool::start() {
    if (filled_) return;
    filled_ = true;
    fill(evaluate_pool, _evaluate);
    fill(grade_pool, _grade);
    fill(player4_idol_pool, _player4_idol);
}

void object_pool::fill(pool& p, const engine::prefab* t) {
    p.reserve(16);
    while (p.size() < 10 && t) create(p, t);
}

engine::scene_object* object_pool::create(pool& p, const engine::prefab* t) {
    if (!t) return nullptr;
    auto& o = owner_scene().instantiate(*t, &object());
    p.push_back(o.self());
    o.set_active(false);
    return &o;
}

engine::scene_object* object_pool::take(pool& p, const engine::prefab* t) {
    // A request that comes before start has run fills the pools here; filled_ then keeps the later
    // start from filling them twice.
    if (!filled_) start();
    if (p.empty()) return nullptr;
    for (std::size_t i = 0; i < p.size(); ++i) {
        engine::scene_object* o = p[i].get();
        if (o && !o->active_in_scene()) return o;
    }
    return create(p, t);
}

engine::scene_object* object_pool::evaluate_pool_start() { return take(evaluate_pool, _evaluate); }
engine::scene_object* object_pool::grade_pool_start() { return take(grade_pool, _grade); }
engine::scene_object* object_pool::idol_pool_start() { return take(player4_idol_pool, _player4_idol); }

}  // namespace game
