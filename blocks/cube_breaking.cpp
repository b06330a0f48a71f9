/*
 * Carries out what happens to a block when it is hit and when it dies. A strike gathers the chain
 * and hands it to chain_hit, which lowers life_time and comes back through attacked, where a block
 * cracks or dies. die leaves the effects for the block's kind, shakes the camera and destroys the
 * object. Artillery takes another way in, through shell_touch, which kills what it meets without
 * going through life_time.
 */
#include "blocks/cube_breaking.hpp"

#include "blocks/chain.hpp"
#include "blocks/cube.hpp"
#include "blocks/gold.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "player/player_move.hpp"
#include "player/playfield.hpp"
#include "progress/grade.hpp"
#include "progress/object_pool.hpp"

namespace game {

using engine::vec3;

// Places the effect half a spacing below the shell, at a random x up to half a spacing to either
// side, and shrinks it to 0.4 of its own scale.
void cube_breaking::impact_effect(cube& me) {
    if (!me._blast_effect) return;
    const vec3 s = me.object().position();
    const float ex = engine::effect_random().range(s.x - playfield::half_spacing, s.x + playfield::half_spacing);
    auto& fx = me.owner_scene().instantiate(*me._blast_effect, {ex, s.y - playfield::half_spacing, 0},
                                            engine::quat::identity());
    fx.set_local_scale(fx.local_scale() * 0.4f);
}

// The layer of the touched object picks the outcome. Layer 12 is the one case that destroys the
// shell here; after the others it flies on and can touch more.
void cube_breaking::shell_touch(cube& me, engine::collider& other) {
    const int layer = other.object().layer();
    switch (layer) {
        case 9:
            impact_effect(me);
            if (auto* p = other.object().get_component<player_move>()) p->Die();
            break;
        case 8:
        case 11:
        case 14:
            impact_effect(me);
            if (auto* fsm = me._FSM.get()) {
                // Adds 0.1 to each axis with no upper limit, unlike shake_camera, which the
                // block's own death below calls as well.
                fsm->set_vector("shake", fsm->get_vector("shake") + vec3{0.1f, 0.1f, 0.1f});
                fsm->send("shake");
            }
            if (auto* c = other.object().get_component<cube>()) c->Die();
            break;
        case 13: impact_effect(me); break;
        case 10:
            impact_effect(me);
            // Tries the components in order and stops at the first that accepts the call, so a
            // single Die is run.
            for (std::size_t i = 0; i < other.object().component_count(); ++i)
                if (other.object().component_at(i).call_method("Die")) break;
            break;
        case 12: me.object().destroy(); break;
        default: break;
    }
}

// Artillery, bomb and iron refuse a direct strike, yet bomb and iron can still be damaged as later
// members of a chain struck at another block. True means the hit was taken, not that anything
// broke.
bool cube_breaking::strike(cube& me, float power, player_move* by) {
    if (me.cube_ID == Cube_ID::artillery || me.cube_ID == Cube_ID::bomb || me.cube_ID == Cube_ID::iron) return false;
    chain_list chain;
    chain.push_back(&me);
    chain_hit(blow(me, chain), power, by);
    return true;
}

// With a limit of 5 a coloured block cracks once its life is below 2.5, not at exactly 2.5.
// a_display_bool keeps the sound and the sprite change to one time. Death is tested last, so a
// single heavy hit can crack and kill in the same call.
void cube_breaking::attacked(cube& me) {
    if (me.life_time < 0.5f * me.life_time_shangxian && !me.a_display_bool && is_colour(me.cube_ID)) {
        cube::play(me._audio_cube_rip);
        me.gaiBianXingTai();
        me.a_display_bool = true;
    }
    if (me.life_time <= 0) me.Die();
}

void cube_breaking::crack(cube& me) {
    auto* sprite = me.object().get_component<engine::sprite_renderer>();
    if (!sprite) return;
    switch (me.cube_ID) {
        case Cube_ID::yellow: sprite->set_sprite(me._yellow_pohuai); break;
        case Cube_ID::red: sprite->set_sprite(me._red_pohuai); break;
        case Cube_ID::blue: sprite->set_sprite(me._blue_pohuai); break;
        default: sprite->set_sprite(me._green_pohuai); break;
    }
}

void cube_breaking::shake_camera(cube& me) {
    auto* fsm = me._FSM.get();
    if (!fsm) return;
    vec3 shake = fsm->get_vector("shake");
    // The limit is tested before adding, so a shake of 0.45 still grows to 0.55 and then stays.
    // The event is sent even when nothing was added.
    if (shake.x < 0.5f) fsm->set_vector("shake", shake + vec3{0.1f, 0.1f, 0.1f});
    if (fsm->get_float("shake_time") < 0.5f) fsm->set_float("shake_time", fsm->get_float("shake_time") + 0.1f);
    fsm->send("shake");
}

// dead_ is set before anything else, so a second call returns at once and the effects, coins and
// shake come once per block.
void cube_breaking::die(cube& me) {
    if (me.dead_) return;
    me.dead_ = true;
    auto& s = me.owner_scene();
    const vec3 here = me.object().position();
    auto smoke = [&] {
        if (!me._smoke) return;
        auto& puff = s.instantiate(*me._smoke, here, engine::quat::identity());
        puff.set_local_scale(puff.local_scale() * 1.3f);
    };
    switch (me.cube_ID) {
        case Cube_ID::green:
        case Cube_ID::yellow:
        case Cube_ID::blue:
        case Cube_ID::red:
        case Cube_ID::iron:
            smoke();
            cube::play(me._audio_cube_over);
            break;
        case Cube_ID::gold:
            cube::play(me._audio_gold_die);
            smoke();
            // Without a coin prefab the loop ends at once. Each coin is thrown upwards with a
            // random lean: r = -1 and n = 150 give a force of (-150, 300).
            for (int i = 0; i < me.Gold_number && me._Gold; ++i) {
                auto& coin = s.instantiate(*me._Gold, here, engine::quat::identity());
                const float r = engine::game_random().range(-2.f, 2.f);
                const int n = engine::game_random().range(150, 200);
                if (auto* body = coin.get_component<engine::rigid_body>())
                    body->add_force(engine::vec2{r, 2} * float(n));
                if (auto* g = coin.get_component<Gold>()) g->set_data_controller(me._data_controller.get());
            }
            break;
        case Cube_ID::bomb:
            if (me._blast) {
                auto& b = s.instantiate(*me._blast, here, engine::quat::identity());
                b.set_local_scale(b.local_scale() * 1.4f);
            }
            break;
        case Cube_ID::artillery: break;
    }
    shake_camera(me);
    me.object().destroy();
}

// Shows nothing when the pool is gone or has no pop-up to give. The pop-up is activated before it
// is filled in, and its alpha is set to full whatever an earlier use left there.
void cube_breaking::score_show(cube& me, float score) {
    object_pool* pool = me._object_pool.get();
    if (!pool) return;
    engine::scene_object* popup = pool->grade_pool_start();
    if (!popup) return;
    popup->set_active(true);
    if (auto* g = popup->get_component<grade>()) g->show(score);
    const vec3 here = me.object().position();
    popup->set_position({here.x, here.y + 0.4f, -1});
    if (auto* graph = popup->get_component<engine::state_graph>()) graph->send("start");
    if (auto* text = popup->get_component<engine::text_mesh>()) text->color.a = 1;
}

}  // namespace game
