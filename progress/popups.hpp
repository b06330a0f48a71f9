#pragma once
// The praise word and the score number that rise over the playfield and fade.
#include "engine/core/component.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/text_mesh.hpp"

namespace game {

/// Pushes a pop-up one unit away from every active object tagged "text" within 1 unit.
void keep_texts_apart(engine::scene_object& self);

class evaluate : public engine::component {
public:
    engine::handle<engine::text_mesh> _textmesh;
    /// The praise word for a group of `number` blocks.
    void show(int number);
    /// Fades out over `time` s, then tells its state graph "start" and hides.
    void show_over(float time);

    void awake() override;
    void on_enable() override;
    void update() override;

private:
    engine::sequence fade(float time);
};

class grade : public engine::component {
public:
    engine::handle<engine::text_mesh> _textmesh;
    /// "+" and the score rounded to a whole number.
    void show(float score);
    void show_over(float time);

    void awake() override;
    void on_enable() override;
    void update() override;

private:
    engine::sequence fade(float time);
    bool opaque_once_ = false;
};

}  // namespace game
