#include "blocks/cube.hpp"
#include "player/playfield.hpp"

#include "blocks/chain.hpp"
#include "blocks/gold.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "player/player_move.hpp"
#include "progress/data_controller.hpp"
#include "progress/grade.hpp"
#include "progress/object_pool.hpp"
#include "engine/input/dev_keys.hpp"
#include "engine/audio/sound_service.hpp"

namespace game {

using engine::vec3;

const char* cube_id_name(Cube_ID id) {
    switch (id) {
        case Cube_ID::green: return "green";
        case Cube_ID::yellow: return "yellow";
        case Cube_ID::blue: return "blue";
        case Cube_ID::red: return "red";
        case Cube_ID::artillery: return "artillery";
        case Cube_ID::gold: return "gold";
        case Cube_ID::bomb: return "bomb";
        case Cube_ID::iron: return "iron";
    }
    return "?";
}

namespace {
void play(const std::string& clip) {
    if (engine::sound_service* a = engine::sound()) a->Play_sound(clip);
}
}  // namespace

void cube::set_data_controller(data_controller* d) { _data_controller = engine::handle_of(d); }
void cube::set_object_pool(object_pool* p) { _object_pool = engine::handle_of(p); }

void cube::cube_flush(float Gravity_main, float Gravity, float Lifetime, float Lifetime_shangxian) {
    if (Gravity_main != -1) gravity_main = Gravity_main;
    if (Gravity != -1) gravity = Gravity;
    if (Lifetime != -1) life_time = Lifetime;
    if (Lifetime_shangxian != -1) life_time_shangxian = Lifetime_shangxian;
}

void cube::start() {
    _collider = engine::handle_of(object().get_component<engine::box_collider>());
    _rigidbody = engine::handle_of(object().get_component<engine::rigid_body>());
    x = _rigidbody ? _rigidbody->object().position().x : object().position().x;
    Init();
    gravity_main = 0.1f;
    gravity = 3;
    if (auto* cam = owner_scene().find("Main Camera"))
        _FSM = engine::handle_of(cam->get_component<engine::state_graph>());
    Gold_number = 5;
}

void cube::Init() {
    if (is_normal) {
        tween_time = true;
        is_tween = true;
        time = 1;
        if (_collider) _collider->set_trigger(true);
    } else {
        tween_time = false;
        if (_collider) _collider->set_trigger(false);
    }
}

void cube::update() {
    if (is_tween) tween_step();
    if (engine::dev_key_down(engine::key::r)) Die();
    const vec3 p = object().position();
    if (_rigidbody && _rigidbody->velocity().x != 0) object().set_position({x, p.y, p.z});
    if (object().position().x != x) object().set_position({x, p.y, p.z});
}

void cube::tween_step() {
    if (tween_time) {
        time -= float(frame_time());
        if (time <= 0) tween_time = false;
        if (_rigidbody) _rigidbody->set_gravity_scale(gravity_main);
    } else {
        if (_rigidbody) _rigidbody->set_gravity_scale(gravity);
        is_tween = false;
    }
}

void cube::on_trigger_enter(engine::collider& other) {
    if (dead_) return;
    if (cube_ID == Cube_ID::artillery) {
        artillery_rules(other);
    } else {
        block_rules(other);
    }
}

bool cube::squash(player_move& p) {
    auto& physics = owner_scene().physics();
    const vec3 pos = p.object().position();
    bool grounded = false;
    for (float dx : {0.f, -0.2f, 0.2f}) {
        if (physics.raycast({pos.x + dx, pos.y - playfield::probe_start}, {0, -1}, playfield::half_spacing)) {
            grounded = true;
            break;
        }
    }
    if (!grounded) return false;
    if (auto* body = p.object().get_component<engine::rigid_body>()) {
        body->set_velocity({0, 0});
        if (is_tween) {
            body->add_force({500.f * float(engine::game_random().range(0, 2)), 0});
        } else {
            body->add_force({0, 500});
        }
    }
    return true;
}

void cube::block_rules(engine::collider& other) {
    const int layer = other.object().layer();
    player_move* p = layer == playfield::layer::character ? other.object().get_component<player_move>() : nullptr;
    if (p && p->Player_ID != player_ID::player3) {
        if (!squash(*p)) return;
        if (!p->GOD_bool && !is_tween) p->send_RemoveBlood(1);
        return;
    }
    if (p) {
        if (cube_ID == Cube_ID::bomb) {
            p->Die();
            return;
        }
        Die();
        if (is_colour(cube_ID)) {
            const int s = int(p->Sorce(100, 1));
            if (data_controller* d = _data_controller.get()) d->add_score(s, false, true);
            score_show(float(s));
        }
        return;
    }
    if (layer == playfield::layer::blocks || layer == playfield::layer::floor ||
        layer == playfield::layer::landing_blocks || layer == playfield::layer::soft_landing) {
        play(_audio_cube_down);
        if (auto* fsm = _FSM.get()) {
            fsm->set_vector("shake", fsm->get_vector("shake") + vec3{0.1f, 0.1f, 0.1f});
            fsm->send("shake");
        }
        if (_collider && _collider->is_trigger() && _smoke) {
            const vec3 me = object().position();
            owner_scene().instantiate(*_smoke, {me.x, me.y - 0.4f, me.z}, engine::quat::identity());
        }
        start_sequence(_Trigger_false(), "_Trigger_false");
        return;
    }
    if (layer == playfield::layer::coins) {
        for (std::size_t i = 0; i < other.object().component_count(); ++i)
            if (other.object().component_at(i).call_method("Die")) break;
    }
}

void cube::impact_effect() {
    if (!_blast_effect) return;
    const vec3 s = object().position();
    const float ex = engine::effect_random().range(s.x - playfield::half_spacing, s.x + playfield::half_spacing);
    auto& fx =
        owner_scene().instantiate(*_blast_effect, {ex, s.y - playfield::half_spacing, 0}, engine::quat::identity());
    fx.set_local_scale(fx.local_scale() * 0.4f);
}

void cube::artillery_rules(engine::collider& other) {
    const int layer = other.object().layer();
    switch (layer) {
        case 9:
            impact_effect();
            if (auto* p = other.object().get_component<player_move>()) p->Die();
            break;
        case 8:
        case 11:
        case 14:
            impact_effect();
            if (auto* fsm = _FSM.get()) {
                fsm->set_vector("shake", fsm->get_vector("shake") + vec3{0.1f, 0.1f, 0.1f});
                fsm->send("shake");
            }
            if (auto* c = other.object().get_component<cube>()) c->Die();
            break;
        case 13: impact_effect(); break;
        case 10:
            impact_effect();
            for (std::size_t i = 0; i < other.object().component_count(); ++i)
                if (other.object().component_at(i).call_method("Die")) break;
            break;
        case 12: object().destroy(); break;
        default: break;
    }
}

void cube::on_trigger_stay(engine::collider& other) {
    if (dead_ || cube_ID == Cube_ID::artillery) return;
    if (other.object().layer() != playfield::layer::character) return;
    player_move* p = other.object().get_component<player_move>();
    if (!p) return;
    if (p->Player_ID != player_ID::player3) {
        squash(*p);
    } else {
        Die();
    }
}

engine::sequence cube::_Trigger_false() {
    if (_rigidbody) {
        _rigidbody->set_gravity_scale(0);
        _rigidbody->set_velocity({0, 0});
    }
    co_await engine::seconds(0.2);
    if (_collider) _collider->set_trigger(false);
    if (_rigidbody) _rigidbody->set_gravity_scale(3);
}

bool cube::strike(float power, player_move* by) {
    if (cube_ID == Cube_ID::artillery || cube_ID == Cube_ID::bomb || cube_ID == Cube_ID::iron) return false;
    chain_list chain;
    chain.push_back(this);
    chain_hit(blow(*this, chain), power, by);
    return true;
}

void cube::attacked() {
    if (life_time < 0.5f * life_time_shangxian && !a_display_bool && is_colour(cube_ID)) {
        play(_audio_cube_rip);
        gaiBianXingTai();
        a_display_bool = true;
    }
    if (life_time <= 0) Die();
}

void cube::gaiBianXingTai() {
    auto* sprite = object().get_component<engine::sprite_renderer>();
    if (!sprite) return;
    switch (cube_ID) {
        case Cube_ID::yellow: sprite->set_sprite(_yellow_pohuai); break;
        case Cube_ID::red: sprite->set_sprite(_red_pohuai); break;
        case Cube_ID::blue: sprite->set_sprite(_blue_pohuai); break;
        default: sprite->set_sprite(_green_pohuai); break;
    }
}

void cube::shake_camera() {
    auto* fsm = _FSM.get();
    if (!fsm) return;
    vec3 shake = fsm->get_vector("shake");
    if (shake.x < 0.5f) fsm->set_vector("shake", shake + vec3{0.1f, 0.1f, 0.1f});
    if (fsm->get_float("shake_time") < 0.5f) fsm->set_float("shake_time", fsm->get_float("shake_time") + 0.1f);
    fsm->send("shake");
}

void cube::Die() {
    if (dead_) return;
    dead_ = true;
    auto& s = owner_scene();
    const vec3 here = object().position();
    auto smoke = [&] {
        if (!_smoke) return;
        auto& puff = s.instantiate(*_smoke, here, engine::quat::identity());
        puff.set_local_scale(puff.local_scale() * 1.3f);
    };
    switch (cube_ID) {
        case Cube_ID::green:
        case Cube_ID::yellow:
        case Cube_ID::blue:
        case Cube_ID::red:
        case Cube_ID::iron:
            smoke();
            play(_audio_cube_over);
            break;
        case Cube_ID::gold:
            play(_audio_gold_die);
            smoke();
            for (int i = 0; i < Gold_number && _Gold; ++i) {
                auto& coin = s.instantiate(*_Gold, here, engine::quat::identity());
                const float r = engine::game_random().range(-2.f, 2.f);
                const int n = engine::game_random().range(150, 200);
                if (auto* body = coin.get_component<engine::rigid_body>())
                    body->add_force(engine::vec2{r, 2} * float(n));
                if (auto* g = coin.get_component<Gold>()) g->set_data_controller(_data_controller.get());
            }
            break;
        case Cube_ID::bomb:
            if (_blast) {
                auto& b = s.instantiate(*_blast, here, engine::quat::identity());
                b.set_local_scale(b.local_scale() * 1.4f);
            }
            break;
        case Cube_ID::artillery: break;
    }
    shake_camera();
    object().destroy();
}

void cube::score_show(float Score) {
    object_pool* pool = _object_pool.get();
    if (!pool) return;
    engine::scene_object* popup = pool->grade_pool_start();
    if (!popup) return;
    popup->set_active(true);
    if (auto* g = popup->get_component<grade>()) g->show(Score);
    const vec3 me = object().position();
    popup->set_position({me.x, me.y + 0.4f, -1});
    if (auto* graph = popup->get_component<engine::state_graph>()) graph->send("start");
    if (auto* text = popup->get_component<engine::text_mesh>()) text->color.a = 1;
}

}  // namespace game
