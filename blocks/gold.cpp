#include "blocks/gold.hpp"
#include "player/playfield.hpp"

#include "engine/core/scene_object.hpp"
#include "progress/data_controller.hpp"
#include "records/records.hpp"
#include "engine/audio/sound_service.hpp"

namespace game {

void Gold::set_data_controller(data_controller* d) { _data_controller = engine::handle_of(d); }

void Gold::awake() {
    expose("Die", [this] { Die(); });
}

void Gold::start() {
    god_time = 0.4f;
    _rigidbody = engine::handle_of(object().get_component<engine::rigid_body>());
    if (_Gold_trigger) {
        auto& area = owner_scene().instantiate(*_Gold_trigger, object().position(), engine::quat::identity());
        _trigger = area.self();
        if (auto* t = area.get_component<gold_trigger>()) t->set_gold_transform(&object());
    }
}

void Gold::update() {
    if (god_time >= 0) god_time -= float(frame_time());
    if (god_time >= 0) return;  // nothing can crush it yet
    const engine::vec3 p = object().position();
    auto& physics = owner_scene().physics();
    // Crush test: three short rays up; the first of them that meets anything decides, and only
    // a block crushes. With no block anywhere in the rays' box (most coins) none can: one look
    // at the box settles those.
    constexpr engine::layer_mask blocks =
        engine::layer_bit(playfield::layer::blocks) | engine::layer_bit(playfield::layer::landing_blocks);
    if (!physics.any_in_box({p.x - 0.392f, p.y + 0.41f}, {p.x + 0.392f, p.y + 0.51f}, blocks)) return;
    for (float dx : {-0.392f, 0.392f, 0.f}) {
        const auto hit = physics.raycast({p.x + dx, p.y + 0.41f}, {0, 1}, 0.1f);
        if (!hit) continue;
        const int layer = hit.col->object().layer();
        if ((layer == playfield::layer::blocks || layer == playfield::layer::landing_blocks) && god_time < 0) Die();
        return;
    }
}

void Gold::add_money() {
    if (god_time >= 0) return;
    if (data_controller* d = _data_controller.get()) {
        if (engine::sound_service* a = engine::sound()) a->Play_sound(_money);
        d->add_money(2, false);
        records().note_gold(2);
    }
    Die();
}

void Gold::Die() {
    if (object().destroy_pending()) return;  // one coin goes once, and pays once
    if (_smoke) owner_scene().instantiate(*_smoke, object().position(), engine::quat::identity());
    if (auto* t = _trigger.get()) t->destroy();
    object().destroy();
}

void gold_trigger::set_gold_transform(engine::scene_object* coin) {
    _gold_transform = coin ? coin->self() : engine::handle<engine::scene_object>{};
}

void gold_trigger::update() {
    if (auto* coin = _gold_transform.get()) object().set_position(coin->position());
}

void gold_trigger::on_trigger_stay(engine::collider& other) {
    if (other.object().layer() != playfield::layer::character) return;
    if (auto* coin = _gold_transform.get())
        if (auto* g = coin->get_component<Gold>()) g->add_money();
}

}  // namespace game
