#pragma once
// Pools of hidden pop-ups and afterimages on the match object, handed out again and again.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/recycle.hpp"
#include "engine/core/scene.hpp"

namespace game {

class object_pool : public engine::component {
public:
    const engine::prefab* _evaluate = nullptr;  // praise text
    const engine::prefab* _grade = nullptr;  // score text
    const engine::prefab* _player4_idol = nullptr;  // afterimage

    // Recycled memory: each match fills its pools anew.
    using pool = engine::recycled_vector<engine::handle<engine::scene_object>>;
    pool evaluate_pool;
    pool grade_pool;
    pool player4_idol_pool;

    /// An idle (inactive) instance, created when all are busy; still hidden.
    engine::scene_object* evaluate_pool_start();
    engine::scene_object* grade_pool_start();
    engine::scene_object* idol_pool_start();

    void start() override;

private:
    engine::scene_object* take(pool& p, const engine::prefab* t);
    engine::scene_object* create(pool& p, const engine::prefab* t);
    void fill(pool& p, const engine::prefab* t);
    bool filled_ = false;
};

}  // namespace game
