/*
 * Finds the group of linked blocks a hit reaches and deals it damage, score and rewards. Short
 * rays at a block's four sides find its neighbours, blow walks from neighbour to neighbour
 * collecting them, and chain_hit takes the finished list. The first entry has to be the struck
 * block, because its life decides whether the whole chain breaks.
 */
#include "blocks/chain.hpp"

#include <algorithm>

#include "blocks/cube.hpp"
#include "blocks/director_calls.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "player/player_move.hpp"
#include "records/records.hpp"
#include "progress/data_controller.hpp"

namespace game {

// Five blocks give 500 × 0.5 = 250, two give 200 × 0.2 = 40.
int chain_score(int n) {
    const float count = float(n);
    const float s = (count * 100.f) * (count / 10.f);
    return int(s);
}

namespace {

// The ray starts at the given offset, 0.536 from the block's centre, and runs 0.1, so it reaches
// 0.636 out. Kinds are matched one way: a red block links to a gold one, but from that gold the
// walk goes on only to gold, bomb or iron.
cube* probe(cube& c, engine::vec2 offset, engine::vec2 dir) {
    const engine::vec3 b = c.object().position();
    const auto hit = c.owner_scene().physics().raycast({b.x + offset.x, b.y + offset.y}, dir, 0.1f);
    if (!hit) return nullptr;
    cube* other = hit.col->object().get_component<cube>();
    if (!other || other->dead()) return nullptr;
    const Cube_ID k = other->cube_ID;
    if (k == c.cube_ID || k == Cube_ID::gold || k == Cube_ID::bomb || k == Cube_ID::iron) return other;
    return nullptr;
}

}  // namespace

cube* blow_up(cube& c) { return probe(c, {0, 0.536f}, {0, 1}); }
cube* blow_down(cube& c) { return probe(c, {0, -0.536f}, {0, -1}); }
cube* blow_left(cube& c) { return probe(c, {-0.536f, 0}, {-1, 0}); }
cube* blow_right(cube& c) { return probe(c, {0.536f, 0}, {1, 0}); }

// The search of the list keeps a block from entering twice and ends the recursion on loops. The
// caller must put c in first, or a neighbour would add it again.
chain_list& blow(cube& c, chain_list& list) {
    cube* around[4] = {blow_up(c), blow_down(c), blow_left(c), blow_right(c)};
    for (cube* n : around) {
        if (!n || std::find(list.begin(), list.end(), n) != list.end()) continue;
        list.push_back(n);
        blow(*n, list);
    }
    return list;
}

chain_list blow(engine::collider& col) {
    chain_list list;
    if (cube* c = col.object().get_component<cube>()) {
        list.push_back(c);
        blow(*c, list);
    }
    return list;
}

chain_list blow(const engine::ray_hit& hit) {
    if (!hit) return {};
    return blow(*hit.col);
}

void chain_hit(const chain_list& chain, float power, player_move* refill) {
    if (chain.empty()) return;
    // Hold handles: breaking one block must not leave the others dangling.
    engine::recycled_vector<engine::handle<cube>> members;
    for (cube* c : chain) members.push_back(engine::handle_of(c));
    cube* struck = members[0].get();
    auto& s = struck->owner_scene();
    const int n = int(members.size());
    if (n == 1) {
        struck->life_time -= power;
        if (struck->life_time <= 0) {
            if (data_controller* d = struck->_data_controller.get()) d->add_score(10, false, false);
            struck->score_show(10);
        }
    } else {
        // A chain shares twice the power: power 1 on four blocks takes 0.5 from each.
        const float d = 2 * power / float(n);
        struck->life_time -= d;
        for (int i = 1; i < n; ++i) {
            cube* m = members[std::size_t(i)].get();
            if (!m || !members[0]) continue;
            if (members[0]->life_time <= 0) {
                m->life_time = 0;
                m->attacked();
            } else {
                m->life_time -= d;
                if (m->life_time > 0) m->attacked();
            }
        }
        // Fetched again through the handle, since breaking the others may have removed the struck
        // block.
        struck = members[0].get();
        if (struck && struck->life_time <= 0) {
            const int score = chain_score(n);
            records().note_chain(n);
            if (data_controller* dc = struck->_data_controller.get()) dc->add_score(score, false, true);
            struck->score_show(float(score));
            if (auto* p = s.find("player"))
                if (auto* mover = p->get_component<player_move>()) mover->Evaluate_show(n);
            if (n >= 9) {
                if (refill) refill->send_AddBlood();
            } else if (n >= 5) {
                if (auto* game_obj = s.find("Game"))
                    if (auto* director = game_obj->get_component<director_calls>()) director->drop_prop();
            }
        }
    }
    // The struck block is attacked last, as its death destroys the object that the loop and the
    // scoring above still read.
    if (cube* b = members[0].get()) b->attacked();
}

}  // namespace game
