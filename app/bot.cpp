#include "app/bot.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "blocks/cube.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input_state.hpp"
#include "engine/physics/world.hpp"
#include "player/chain.hpp"
#include "player/player_move.hpp"

namespace app {

namespace {

constexpr int columns = 12;
constexpr float spacing = 1.07f;
constexpr float first_column = -5.885f;
constexpr float floor_top = -3.0f;

float column_x(int i) { return float(i) * spacing + first_column; }
int column_of(float x) { return std::clamp(int(std::lround((x - first_column) / spacing)), 0, columns - 1); }

/// Presses a key for a couple of ticks, lets it go, and waits a little before the next press,
/// so every press is seen as its own press and release.
struct tap {
    engine::key k;
    int held = 0;
    int rest = 0;
    void press(engine::input_state& in) {
        if (held || rest) return;
        in.press(k);
        held = 2;
    }
    void step(engine::input_state& in) {
        if (held) {
            if (--held == 0) {
                in.release(k);
                rest = 4;
            }
        } else if (rest) {
            --rest;
        }
    }
};

class idle_bot : public bot {
public:
    void think(engine::scene&, engine::input_state&) override {}
};

/// Runs about and jumps at random: a soak test of the controls.
class random_bot : public bot {
public:
    void think(engine::scene& s, engine::input_state& in) override {
        jump.step(in);
        attack.step(in);
        if (s.clock().tick % 30 == 0) in.set_script_axis(rng.range(-1.f, 1.f));
        if (rng.range(0, 40) == 0) jump.press(in);
        if (rng.range(0, 20) == 0) attack.press(in);
    }

private:
    engine::random_stream rng{99};
    tap jump{engine::key::space};
    tap attack{engine::key::j};
};

/// What the smart bot knows of one column.
struct column_view {
    float top = floor_top;          // top of the highest landed block (the floor when none)
    bool iron_top = false;          // that block is iron
    bool bomb_top = false;          // that block is a bomb
    bool has_block = false;         // something to stand on (not the deadly floor)
    float incoming = 1e9f;          // seconds until a falling block reaches `top` (1e9: none)
};

/// A shot the bot could take from where it stands.
struct shot_plan {
    int direction = 0;  // -1 left, 1 right, 0 none
    int chain = 0;      // blocks the hit would reach
    bool bomb = false;  // the first block in the way is a bomb
    float distance = 0;
};

/// Keeps off the floor, hops from block to block, steps out from under falling blocks, and
/// shoots (or strikes) the largest chain it can reach while keeping away from bombs.
class smart_bot : public bot {
public:
    void think(engine::scene& s, engine::input_state& in) override {
        jump.step(in);
        attack.step(in);
        engine::scene_object* player = s.find("player");
        auto* mover = player ? player->get_component<game::player_move>() : nullptr;
        if (!mover || !mover->is_live) {
            in.set_script_axis(0);
            return;
        }
        look(s);
        const engine::vec3 p = player->position();
        const int here = column_of(p.x);
        const float feet = p.y - 0.56f;
        const bool grounded = std::abs(player->get_component<engine::rigid_body>()->velocity().y) < 0.05f;

        const int target = choose_target(here, feet);
        // A chain within reach is worth stopping for, unless a block is about to land here.
        const shot_plan shot = best_shot(s, *mover, p);
        const bool danger = view[here].incoming < 0.8f;
        if (shot.direction != 0 && !danger && grounded) {
            const bool facing_left = mover->facing_left();
            if ((shot.direction < 0) != facing_left) {
                in.set_script_axis(0.05f * float(shot.direction));  // turn on the spot
            } else {
                in.set_script_axis(0);
                attack.press(in);
            }
            last_x = p.x;
            return;
        }
        float axis = 0;
        const float dx = column_x(target) - p.x;
        if (std::abs(dx) > 0.25f) axis = dx > 0 ? 1.f : -1.f;
        else if (std::abs(dx) > 0.1f) axis = dx > 0 ? 0.45f : -0.45f;  // ease onto the column
        in.set_script_axis(axis);

        // Jump up a step when close to it.
        if (grounded && axis != 0) {
            const int next = std::clamp(here + (axis > 0 ? 1 : -1), 0, columns - 1);
            const bool near_edge = std::abs(p.x - column_x(here)) > 0.2f;
            if (next != here && view[next].top > feet + 0.3f && near_edge) jump.press(in);
        }
        if (grounded && view[here].incoming < 0.35f) jump.press(in);
        // Shoot on the move at whatever lies ahead.
        if (shot.direction != 0 && (shot.direction < 0) == mover->facing_left()) attack.press(in);
        // Stuck against a wall: jump.
        if (axis != 0 && std::abs(p.x - last_x) < 0.001f && grounded) {
            if (++stuck > 20) {
                jump.press(in);
                stuck = 0;
            }
        } else {
            stuck = 0;
        }
        last_x = p.x;
    }

private:
    void look(engine::scene& s) {
        view = {};
        std::array<float, columns> lowest_falling;
        std::array<float, columns> falling_speed;
        lowest_falling.fill(1e9f);
        falling_speed.fill(0);
        for (auto* o : s.find_all_with_tag("cube")) {
            auto* c = o->get_component<game::cube>();
            if (!c || c->dead()) continue;
            const int col = column_of(o->position().x);
            const float y = o->position().y;
            auto* body = c->body();
            const float vy = body ? body->velocity().y : 0;
            const bool landed = c->collider() && !c->collider()->is_trigger() && std::abs(vy) < 0.5f;
            if (c->cube_ID == game::Cube_ID::artillery || !landed) {
                if (y < lowest_falling[col]) {
                    lowest_falling[col] = y;
                    falling_speed[col] = std::max(-vy, 1.0f);
                }
                continue;
            }
            if (y + 0.5f > view[col].top || !view[col].has_block) {
                view[col].top = y + 0.5f;
                view[col].iron_top = c->cube_ID == game::Cube_ID::iron;
                view[col].bomb_top = c->cube_ID == game::Cube_ID::bomb;
                view[col].has_block = true;
            }
        }
        for (int i = 0; i < columns; ++i)
            if (lowest_falling[i] < 1e8f)
                view[i].incoming = std::max(0.f, (lowest_falling[i] - 0.5f - (view[i].top + 1.1f))) / falling_speed[i];
    }

    /// The better of the two shots from here: the first block along the shot's line on each side
    /// and the chain it would bring down.
    shot_plan best_shot(engine::scene& s, game::player_move& mover, engine::vec3 p) const {
        shot_plan best;
        const bool melee = mover.Player_ID == game::player_ID::player3;
        // The block under the feet: a chain through it would drop the character into the hole.
        game::cube* support = nullptr;
        for (float dx : {0.f, -0.2f, 0.2f}) {
            const auto under = s.physics().raycast({p.x + dx, p.y - 0.556f}, {0, -1}, 0.3f);
            if (under)
                if ((support = under.col->object().get_component<game::cube>())) break;
        }
        for (int dir : {-1, 1}) {
            const float reach = melee ? 0.3f : 14.f;
            const float start = melee ? 0.3001f : 0.56f;
            const engine::layer_mask blocks = engine::layer_bit(8) | engine::layer_bit(11);
            const auto hit = s.physics().raycast({p.x + float(dir) * start, p.y - 0.1f}, {float(dir), 0}, reach, blocks);
            if (!hit) continue;
            auto* c = hit.col->object().get_component<game::cube>();
            if (!c || c->dead() || c->cube_ID == game::Cube_ID::iron || c->cube_ID == game::Cube_ID::artillery) continue;
            shot_plan plan;
            plan.direction = dir;
            plan.distance = hit.distance;
            plan.bomb = c->cube_ID == game::Cube_ID::bomb;
            if (plan.bomb) {
                if (melee || hit.distance < 2.5f) continue;  // too close to set off
                plan.chain = 4;  // a bomb far off clears a patch
            } else {
                const auto chain = game::blow(*hit.col);
                if (support && std::find(chain.begin(), chain.end(), support) != chain.end()) continue;
                plan.chain = int(chain.size());
            }
            if (plan.chain > best.chain) best = plan;
        }
        return best;
    }

    /// A column the character can stand on.
    bool standable(int i) const { return view[i].has_block && !view[i].iron_top && !view[i].bomb_top; }

    /// The safest column it can walk or hop to without crossing the floor, preferring low
    /// stacks near by.
    int choose_target(int here, float feet) const {
        (void)feet;
        if (!standable(here)) {
            // Standing somewhere bad (or in the air over it): the nearest good column.
            for (int d = 1; d < columns; ++d)
                for (int i : {here - d, here + d})
                    if (i >= 0 && i < columns && standable(i)) return i;
            return here;
        }
        int lo = here, hi = here;
        while (lo > 0 && standable(lo - 1) && std::abs(view[lo - 1].top - view[lo].top) < 2.0f) --lo;
        while (hi < columns - 1 && standable(hi + 1) && std::abs(view[hi + 1].top - view[hi].top) < 2.0f) ++hi;
        int best = here;
        float best_score = -1e9f;
        for (int i = lo; i <= hi; ++i) {
            const column_view& c = view[i];
            float score = 0;
            score -= std::abs(float(i - here)) * 0.6f;              // near by
            score -= c.top * 0.8f;                                   // low stacks leave room
            if (c.incoming < 1.5f) score -= (1.5f - c.incoming) * 8;  // a block is coming down
            if (c.top > 2.0f) score -= 10;                           // near the spawn height
            for (int n : {i - 1, i + 1})                             // a bomb beside, at head height
                if (n >= 0 && n < columns && view[n].bomb_top && std::abs(view[n].top - c.top) < 1.5f) score -= 6;
            if (score > best_score) {
                best_score = score;
                best = i;
            }
        }
        return best;
    }

    std::array<column_view, columns> view{};
    tap jump{engine::key::space};
    tap attack{engine::key::j};
    float last_x = 0;
    int stuck = 0;
};

}  // namespace

const std::vector<std::pair<std::string, std::string>>& bot_names() {
    static const std::vector<std::pair<std::string, std::string>> names = {
        {"smart", "keeps off the floor, jumps from block to block, gets out from under falling blocks"},
        {"random", "runs and jumps at random (a soak test of the controls)"},
        {"idle", "touches nothing"},
    };
    return names;
}

std::unique_ptr<bot> make_bot(const std::string& name) {
    if (name == "smart") return std::make_unique<smart_bot>();
    if (name == "random") return std::make_unique<random_bot>();
    if (name == "idle") return std::make_unique<idle_bot>();
    return nullptr;
}

}  // namespace app
