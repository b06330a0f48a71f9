#include "app/bot.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/bot_session.hpp"
#include "blocks/cube.hpp"
#include "blocks/effects.hpp"
#include "blocks/gold.hpp"
#include "blocks/prop.hpp"
#include "director/game_controller.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/graph/state_graph.hpp"
#include "engine/input/input_state.hpp"
#include "engine/physics/world.hpp"
#include "player/chain.hpp"
#include "player/player_move.hpp"

namespace app {

namespace {

using game::Cube_ID;

constexpr int columns = 12;
constexpr int max_rows = 12;
constexpr float spacing = 1.07f;
constexpr float first_column = -5.885f;
constexpr float floor_top = -3.0f;
constexpr float half_width = 0.28f;   // the character's collider, half of it
constexpr float body_height = 1.08f;  // the character's collider
constexpr float never = 1e9f;

float column_x(int i) { return float(i) * spacing + first_column; }
int column_of(float x) { return std::clamp(int(std::lround((x - first_column) / spacing)), 0, columns - 1); }
bool on_board(int i) { return i >= 0 && i < columns; }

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

/// A press and a release within one tick: the button clicks on this very tick.
void click(engine::input_state& in, engine::key k) {
    in.press(k);
    in.release(k);
}

class idle_bot : public bot {
public:
    void think(engine::scene&, engine::ui_system&, engine::input_state&) override {}
};

/// Runs about and jumps at random: a soak test of the controls.
class random_bot : public bot {
public:
    void think(engine::scene& s, engine::ui_system&, engine::input_state& in) override {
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

// --- what the smart bot sees ----------------------------------------------------------------

/// One block as the bot reads it.
struct block_view {
    game::cube* c = nullptr;
    Cube_ID kind = Cube_ID::green;
    int col = 0;
    float y = 0;   // centre
    float vy = 0;  // up is positive
    bool tween = false;
    float life = 0;
};

/// Seconds until a falling block's bottom (`half` below its centre) comes down to `level`; 0
/// when it is there already. Blocks ease in at a tenth of their gravity for their first second,
/// then fall at three times it.
float fall_time(const block_view& b, float level, float g, float half = 0.5f) {
    float d = (b.y - half) - level;
    if (d <= 0) return 0;
    float v = std::max(0.f, -b.vy);
    auto solve = [](float v0, float a, float dist) { return (-v0 + std::sqrt(v0 * v0 + 2 * a * dist)) / a; };
    float t = 0;
    if (b.tween) {
        const float a = 0.1f * g;
        const float rest = std::clamp(1.f - v / a, 0.f, 1.f);
        const float eased = v * rest + 0.5f * a * rest * rest;
        if (eased >= d) return solve(v, a, d);
        d -= eased;
        v += a * rest;
        t = rest;
    }
    return t + solve(v, 3 * g, d);
}

using cell_ref = std::pair<int, int>;  // column, row (0 is the floor row)

/// The playfield: the stacks standing in each column, the blocks on their way down, the shells.
struct board {
    std::vector<block_view> stacked;
    std::vector<block_view> falling;
    std::vector<block_view> shells;
    std::array<int, columns> height{};
    std::array<bool, columns> doomed{};  // a shell is coming down through the column
    std::array<std::array<int, max_rows>, columns> cell{};  // index into `stacked`, -1 for none

    const block_view* at(int c, int r) const {
        if (!on_board(c) || r < 0 || r >= max_rows || cell[std::size_t(c)][std::size_t(r)] < 0) return nullptr;
        return &stacked[std::size_t(cell[std::size_t(c)][std::size_t(r)])];
    }
    const block_view* at(cell_ref m) const { return at(m.first, m.second); }
    /// Chains already looked up this tick, by the block struck.
    mutable std::vector<std::pair<cell_ref, std::vector<cell_ref>>> chains;
    /// The cell of a block of `stacked`.
    cell_ref cell_of(const block_view& v) const {
        const auto i = int(&v - stacked.data());
        for (int r = 0; r < h(v.col); ++r)
            if (cell[std::size_t(v.col)][std::size_t(r)] == i) return {v.col, r};
        return {v.col, -1};
    }
    /// Blocks standing in column c.
    int h(int c) const { return height[std::size_t(c)]; }
    /// Blocks that will still stand once the shells have gone through.
    int lasting(int c) const { return doomed[std::size_t(c)] ? 0 : h(c); }
    /// Top of the stack in column c (the deadly floor when empty).
    float top(int c) const { return floor_top + float(h(c)); }
    const block_view* top_block(int c) const { return h(c) > 0 ? at(c, h(c) - 1) : nullptr; }

    void read(engine::scene& s) {
        chains.clear();
        stacked.clear();
        falling.clear();
        shells.clear();
        for (auto* o : s.find_all_with_tag("cube")) {
            auto* c = o->get_component<game::cube>();
            if (!c || c->dead() || !o->active_in_scene()) continue;
            block_view b;
            b.c = c;
            b.kind = c->cube_ID;
            b.col = column_of(c->column_x());
            b.y = o->position().y;
            b.vy = c->body() ? c->body()->velocity().y : 0.f;
            b.tween = c->is_tween;
            b.life = c->life_time;
            const bool trigger = !c->collider() || c->collider()->is_trigger();
            if (b.kind == Cube_ID::artillery) {
                shells.push_back(b);
            } else if (b.tween || (trigger && b.vy < -0.05f)) {
                falling.push_back(b);
            } else {
                stacked.push_back(b);  // resting, or settling after a break below
            }
        }
        std::sort(stacked.begin(), stacked.end(), [](const block_view& a, const block_view& b) {
            return a.col != b.col ? a.col < b.col : a.y < b.y;
        });
        for (auto& col : cell) col.fill(-1);
        height.fill(0);
        doomed.fill(false);
        for (std::size_t i = 0; i < stacked.size(); ++i) {
            const auto c = std::size_t(stacked[i].col);
            if (height[c] < max_rows) cell[c][std::size_t(height[c])] = int(i);
            ++height[c];
        }
        for (auto& hgt : height) hgt = std::min(hgt, max_rows);
        for (const auto& sh : shells) doomed[std::size_t(sh.col)] = true;
    }
};

/// The blocks a hit on `struck` would break, struck block first, found by the game's own chain
/// search (a grid model gets its probes' reach and one-way rules subtly wrong).
std::vector<cell_ref> chain_of(const board& b, cell_ref struck) {
    for (const auto& [from, chain] : b.chains)
        if (from == struck) return chain;
    std::vector<cell_ref> out;
    const block_view* s = b.at(struck);
    if (s && s->c->collider()) {
        for (game::cube* m : game::blow(*s->c->collider())) {
            for (const auto& v : b.stacked)
                if (v.c == m) {
                    if (const cell_ref at = b.cell_of(v); at.second >= 0) out.push_back(at);
                    break;
                }
        }
    }
    b.chains.emplace_back(struck, std::move(out));
    return b.chains.back().second;
}

/// The cells the explosions of `bombs` clear (the eight around each), bombs setting off their
/// neighbours; `bombs` grows by the bombs set off.
std::vector<cell_ref> blast_of(const board& b, std::vector<cell_ref>& bombs) {
    std::vector<cell_ref> cleared;
    for (std::size_t i = 0; i < bombs.size(); ++i) {
        const auto [x, y] = bombs[i];
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const cell_ref n{x + dx, y + dy};
                const block_view* nb = b.at(n);
                if (!nb || std::find(cleared.begin(), cleared.end(), n) != cleared.end()) continue;
                cleared.push_back(n);
                if (nb->kind == Cube_ID::bomb && std::find(bombs.begin(), bombs.end(), n) == bombs.end())
                    bombs.push_back(n);
            }
    }
    return cleared;
}

/// The character as the bot reads it.
struct character_view {
    float x = 0, y = 0, vy = 0;
    bool grounded = false;
    bool left = false;
    int col = 0;
    game::player_ID role = game::player_ID::player1;
    float power = 1;
    float speed = 3;          // now (tripled while role 4 blinks)
    float base_speed = 3;     // without the blink
    bool blinking = false;
    float rise = 2.5f;        // height of a jump
    float jump_speed = 14;    // upward speed a jump gives
    float gravity_scale = 4;  // of the body right now
    bool second_jump = false; // role 2 may jump again in the air
    int health = 10;
    bool god = false;        // invulnerable for a while yet
    float god_left = 0;      // seconds of invulnerability left (the bot's own count)
    bool god_ready = false;  // role 3: the next iron or floor touch makes it invulnerable
    /// Role 3 strikes at arm's length, breaks falling blocks by touching them and is never hurt
    /// by them.
    bool melee() const { return role == game::player_ID::player3; }
    float feet() const { return y - body_height / 2; }
};

/// A power-up drifting in its box over the playfield.
struct prop_view {
    game::Prop_ID kind = game::Prop_ID::hat;
    float x = 0, y = 0;
    float vx = 0, vy = 0;

    /// Where it is t seconds from now, bouncing in its box as the drift does.
    engine::vec2 at(float t) const {
        auto bounce = [](float p, float v, float lo, float hi, float dt) {
            const float span = hi - lo;
            float q = std::fmod(p - lo + v * dt, 2 * span);
            if (q < 0) q += 2 * span;
            return lo + (q > span ? 2 * span - q : q);
        };
        return {bounce(x, vx, -5.6f, 5.6f, t), bounce(y, vy, 0.4f, 2.8f, t)};
    }
};

/// A gold coin lying on top of a stack, where standing on the stack picks it up.
struct coin_view {
    int col = 0;
    float x = 0, y = 0;
};

/// A place to stand and what to do there.
struct plan {
    int stand = -1;
    int dir = 0;           // the side to shoot or strike; 0: none (waiting, catching)
    float score = -never;  // value per second less the dangers
    int prop = -1;         // index of the prop to jump for, if any
};

// --- the smart bot's matches ----------------------------------------------------------------

/// Keeps the stacks low by breaking the chains worth the most per second of work, walks and
/// hops to where a shot (or role 3's strike) reaches them, steps out from under falling blocks
/// and shells, keeps away from bombs and the floor, jumps for power-ups and picks up the coins
/// lying on the stacks when nothing there is dangerous; role 3 also catches falling blocks, which
/// break on touching it. One plays one match.
class match_player {
public:
    void think(engine::scene& s, engine::input_state& in) {
        ++now;
        engine::scene_object* player = s.find("player");
        auto* mover = player ? player->get_component<game::player_move>() : nullptr;
        if (!mover || !mover->is_live) {
            let_go(in);
            return;
        }
        gravity = std::abs(s.physics().gravity().y);
        rows_coming = false;
        if (auto* game_obj = s.find("Game"))
            if (auto* d = game_obj->get_component<game::game_controller>()) {
                spawn_y = d->cube_position_y;
                rows_coming = d->game_mode == game::Game_mode::row;
                read_spawner(*d);
            }
        field.read(s);
        read_props(s);
        read_coins(s);
        read_blasts(s);
        read_character(s, *player, *mover);
        hazards_now = hazards();
        note_attack(*mover);

        if (on_floor()) {
            climb_out(in);
            return;
        }
        if (!me.grounded) {
            steer_in_air(in);
            return;
        }
        release_glide(in);
        route();
        choose_plan();
        chasing_prop = false;
        act(in);
    }

    /// Hands off the controls: the stick centred, the glide let go.
    void let_go(engine::input_state& in) {
        in.set_script_axis(0);
        release_glide(in);
    }

private:
    // --- reading ------------------------------------------------------------------------

    void read_character(engine::scene& s, engine::scene_object& player, game::player_move& mover) {
        const engine::vec3 p = player.position();
        auto* body = player.get_component<engine::rigid_body>();
        me.x = p.x;
        me.y = p.y;
        me.vy = body ? body->velocity().y : 0.f;
        me.left = mover.facing_left();
        me.col = column_of(p.x);
        me.role = mover.Player_ID;
        me.power = mover.arms_power;
        me.speed = mover.move_speed;
        me.blinking = mover.blinking();
        me.base_speed = me.blinking ? me.speed / 3 : me.speed;
        me.jump_speed = mover.leap_size * float(engine::game_clock::physics_step) / (body ? body->mass() : 1.f);
        me.gravity_scale = body ? body->gravity_scale() : 1.f;
        // Gliding (role 4 holding the jump key on the way down) is let go before a landing,
        // so landings are judged at the usual pull.
        if (gliding) me.gravity_scale = std::max(1.f, mover.gravity_size);
        const float g = gravity * std::max(1.f, mover.gravity_size);
        me.rise = me.jump_speed * me.jump_speed / (2 * g);
        me.second_jump = me.role == game::player_ID::player2 && mover.even_jump();
        me.health = mover.life_time;
        // Invulnerability runs out on a count the bot keeps itself: from the floor role 3 gets
        // three seconds, from iron or the green prop twelve and a half; role 4 gets two, the
        // others eight. Role 3 touching the floor while armed starts a three-second count of
        // its own, and whichever count ends first ends the invulnerability.
        const bool on_ground_floor = p.y - body_height / 2 < floor_top + 0.3f;
        const bool armed_used = me.melee() && was_armed && mover.god_num != 1;
        if (mover.GOD_bool && !was_god) {
            float lasts = 8;
            if (me.role == game::player_ID::player4) lasts = 2;
            if (me.melee()) lasts = on_ground_floor ? 3.f : 12.5f;
            god_until = now + long(lasts * 60);
        } else if (mover.GOD_bool && armed_used) {
            god_until = on_ground_floor ? std::min(god_until, now + 180) : now + 750;
        }
        was_god = mover.GOD_bool;
        was_armed = mover.god_num == 1;
        me.god_left = mover.GOD_bool ? float(god_until - now) / 60.f : 0.f;
        me.god = me.god_left > 0.8f;
        me.god_ready = mover.god_num == 1;
        me.grounded = false;
        // The column it stands on: the block under its feet, which near an edge may be the
        // neighbour of the column its centre is over.
        float nearest = never;
        for (int c = 0; c < columns; ++c) {
            const float off = std::abs(me.x - column_x(c));
            const bool under = field.h(c) > 0 && off < 0.5f + half_width && std::abs(field.top(c) - me.feet()) < 0.1f;
            if (under && off < nearest) {
                nearest = off;
                me.col = c;
            }
        }
        if (std::abs(me.vy) < 0.5f)
            for (float dx : {0.f, -0.2f, 0.2f}) {
                const auto hit = s.physics().raycast({p.x + dx, p.y - 0.556f}, {0, -1}, 0.06f);
                if (hit && hit.col->object().tag().find("cube") != std::string::npos) {
                    me.grounded = true;
                    break;
                }
            }
    }

    /// How often single blocks appear, how many of them kill, and which columns have just had
    /// one (the spawner skips those for a while).
    void read_spawner(const game::game_controller& d) {
        spawn.active = d.game_mode != game::Game_mode::row;
        spawn.interval = std::max(0.1f, d.time_interval);
        spawn.deadly = d.artillery_odds + d.bomb_odds + (iron_kills() ? d.iron_odds : 0.f);
        spawn.skipped = std::max(1, int(d.positions_number));
        spawn.recent.clear();
        for (const auto& p : d.cube_positions) spawn.recent.push_back(column_of(p.x));
    }

    /// Expected number of shells, bombs or iron blocks appearing over column c within `window`
    /// seconds.
    float deadly_spawns(int c, float window) const {
        if (!spawn.active || spawn.deadly <= 0) return 0;
        float open = window;
        for (std::size_t k = 0; k < spawn.recent.size(); ++k)
            if (spawn.recent[k] == c) open = window - float(k + 1) * spawn.interval;
        if (open <= 0) return 0;
        const float choices = float(std::max(1, columns - spawn.skipped));
        return open / spawn.interval / choices * spawn.deadly;
    }

    /// Explosions going off now (their area lasts a tenth of a second).
    void read_blasts(engine::scene& s) {
        blasts.clear();
        for (auto* o : s.all_objects())
            if (o->active_in_scene() && o->get_component<game::blast_trigger>()) blasts.push_back(o->position().xy());
    }

    void read_props(engine::scene& s) {
        props.clear();
        for (auto* o : s.find_all_with_tag("prop")) {
            auto* p = o->get_component<game::Prop>();
            auto* g = o->get_component<engine::state_graph>();
            if (!p || !g || o->destroy_pending()) continue;
            const engine::vec3 at = o->position();
            props.push_back({p->prop_ID, at.x, at.y, g->get_float("_x_speed"), g->get_float("_y_speed")});
        }
    }

    /// Coins that have come to rest on a stack (those still flying, or on the deadly floor, are
    /// left alone).
    void read_coins(engine::scene& s) {
        coins.clear();
        for (auto* o : s.find_all_with_tag("gold")) {
            if (o->destroy_pending() || !o->get_component<game::Gold>()) continue;
            auto* body = o->get_component<engine::rigid_body>();
            if (body && body->velocity().length() > 0.3f) continue;
            const engine::vec3 at = o->position();
            const int c = column_of(at.x);
            if (field.h(c) == 0 || std::abs(at.y - (field.top(c) + 0.22f)) > 0.3f) continue;
            coins.push_back({c, at.x, at.y});
        }
    }

    /// Value per second of the coins picked up by standing on column c, reached t s from now.
    float coin_rate(int c, float t) const {
        int n = 0;
        for (const auto& k : coins) n += k.col == c;
        return 5.f * float(n) / (t + 0.5f);
    }

    /// What a prop is worth to the bot.
    float prop_value(const prop_view& p) const {
        switch (p.kind) {
            case game::Prop_ID::purple: return me.power < 2.95f ? 14.f : 0.5f;  // stronger shots
            case game::Prop_ID::green: return 6;                                 // invulnerable
            case game::Prop_ID::blue: return me.speed < 4.95f ? 3.f : 0.5f;
            case game::Prop_ID::orange: return 1.5f;
            case game::Prop_ID::hat: return 1;  // another mode
        }
        return 0;
    }

    /// The first time (s from now, not before `from`) the prop comes within a straight jump's
    /// reach of the character standing on column c; never if not within a few seconds.
    float prop_reach(const prop_view& p, int c, float from) const {
        if (field.h(c) >= 4) return never;  // the jump would reach up where new blocks appear
        const float feet = field.top(c);
        const float head = feet + body_height;
        for (float t = from; t < from + 4.f; t += 0.1f) {
            const engine::vec2 q = p.at(t);
            const bool above = std::abs(q.x - column_x(c)) < 0.45f;
            if (above && q.y > feet - 0.3f && q.y - 0.5f < head + me.rise - 0.25f) return t;
        }
        return never;
    }

    /// Notes whether the last click of the attack key made an attack, so the next one waits out
    /// the cooldown (and a click that came too early is tried again at once).
    void note_attack(game::player_move& mover) {
        if (attack_clicked && mover.attacking()) last_attack = attack_tick;
        attack_clicked = false;
    }

    bool attack_ready() const { return now - last_attack >= 12; }

    void attack(engine::input_state& in) {
        if (!attack_ready()) return;
        click(in, engine::key::j);
        attack_clicked = true;
        attack_tick = now;
    }

    // --- what is dangerous ----------------------------------------------------------------

    /// Whether falling iron would kill the character (role 3 may catch it and turn invulnerable).
    bool iron_kills() const { return !me.god && !(me.melee() && me.god_ready); }

    /// Something that hurts the character on touching it, as a box that may be falling.
    struct hazard {
        const block_view* b = nullptr;  // nullptr: standing still at (x, y)
        float x = 0, y = 0;
        float half = 0.5f;   // half the box's width and height
        float rest = never;  // the box stops with its bottom here (the stack it falls onto)
        bool deadly = true;  // false: only hurts (a falling block on roles 1, 2 and 4)
        float from = 0;      // a box standing still is there from this time on (s from now)
    };

    std::vector<hazard> hazards() const {
        std::vector<hazard> out;
        if (me.god) return out;
        for (const auto& sh : field.shells) out.push_back({&sh, column_x(sh.col), sh.y, 0.475f, -never, true});
        for (const auto& b : field.falling) {
            const bool bomb = b.kind == Cube_ID::bomb;
            const bool iron = b.kind == Cube_ID::iron;
            if (me.melee() && !bomb && !(iron && iron_kills())) continue;  // caught on its head
            out.push_back({&b, column_x(b.col), b.y, bomb ? 0.575f : 0.5f, field.top(b.col), bomb || iron});
        }
        // A bomb's sensor reaches a little past its block, and the character's side probe does
        // not stop at it.
        for (const auto& b : field.stacked) {
            if (b.kind == Cube_ID::bomb) out.push_back({nullptr, column_x(b.col), b.y, 0.58f, never, true, 0});
            if (b.kind == Cube_ID::iron) out.push_back({nullptr, column_x(b.col), b.y, 0.52f, never, true, 0});
        }
        for (const auto& e : blasts) out.push_back({nullptr, e.x, e.y, 1.3f, never, true, 0});
        // A shell sets off the bombs in its column as it reaches them, and they their neighbours.
        for (const auto& sh : field.shells)
            for (int r = field.h(sh.col) - 1; r >= 0; --r) {
                const block_view* b = field.at(sh.col, r);
                if (!b || b->kind != Cube_ID::bomb || b->y > sh.y) continue;
                std::vector<cell_ref> bombs{{sh.col, r}};
                blast_of(field, bombs);
                const float when = fall_time(sh, b->y + 0.5f, gravity, 0.475f);
                for (auto m : bombs)
                    out.push_back({nullptr, column_x(m.first), field.at(m)->y, 1.3f, never, true, when});
            }
        return out;
    }

    /// Seconds from now until a hazard meets the character as it goes from x_from (at t0) to
    /// x_to (at t1) and then stays there until t2, its body spanning heights [y0, y1]; never
    /// when nothing does.
    float meets(float x_from, float x_to, float t0, float t1, float t2, float y0, float y1, bool deadly_only,
                bool hop = false) const {
        float first = never;
        const float g = gravity * std::max(1.f, me.gravity_scale);
        // A hop lifts the body by up to its rise, highest `apex` seconds after t0.
        const float apex = me.jump_speed / g;
        auto lift = [&](float ta, float tb) {
            if (!hop) return 0.f;
            const float t = std::clamp(apex, ta - t0, tb - t0);
            return std::max(0.f, me.jump_speed * t - 0.5f * g * t * t);
        };
        for (const auto& hz : hazards_now) {
            if (deadly_only && !hz.deadly) continue;
            const float reach = hz.half + half_width + 0.04f;
            const float lo = hz.x - reach, hi = hz.x + reach;
            // The time the character's centre is within [lo, hi].
            float ta = never, tb = -never;
            auto inside = [&](float x) { return x >= lo && x <= hi; };
            if (inside(x_to)) tb = t2;
            if (inside(x_from)) ta = t0;
            if (x_to != x_from) {
                const float v = (x_to - x_from) / std::max(1e-3f, t1 - t0);
                for (float edge : {lo, hi}) {
                    const float t = t0 + (edge - x_from) / v;
                    if (t >= t0 && t <= t1) {
                        ta = std::min(ta, t);
                        tb = std::max(tb, t);
                    }
                }
            } else if (ta < never) {
                tb = t2;
            }
            if (ta >= never || tb < ta) continue;
            const float top = y1 + lift(ta, tb);
            if (!hz.b) {  // a box standing still
                // A bomb's sensor pokes a little above its block: feet at that block's top are
                // clear of it as soon as they rise.
                if (hz.y + hz.half > y0 + 0.08f && hz.y - hz.half < top && tb >= hz.from)
                    first = std::min(first, std::max(ta, hz.from));
                continue;
            }
            if (hz.b->y + hz.half < y0) continue;  // gone by underneath
            if (hz.rest > top) continue;            // stops above
            const float t_hit = fall_time(*hz.b, top, gravity, hz.half);
            if (t_hit <= tb) first = std::min(first, std::max(ta, t_hit));
        }
        return first;
    }

    /// Whether the character can stand on column c at all.
    bool standable(int c) const {
        if (!on_board(c) || field.lasting(c) == 0) return false;
        const block_view* t = field.top_block(c);
        return !t || me.god || (t->kind != Cube_ID::iron && t->kind != Cube_ID::bomb);
    }

    /// The cost (in value per second) of standing on column c for a second or two, once the
    /// character gets there `arrive` seconds from now.
    float danger(int c, float arrive) const {
        float d = 0;
        const int h = field.h(c);
        const float cx = column_x(c);
        const float top = field.top(c);
        const float head = top + body_height;
        // The spawn cell: a new block there costs health.
        if (head > spawn_y - 0.5f) d += 4;
        else if (head > spawn_y - 1.0f) d += 1;
        const float deadly = meets(cx, cx, arrive, arrive, arrive + 2.4f, top, head, true) - arrive;
        d += 30 * std::clamp((2.4f - deadly) / 1.4f, 0.f, 1.f);
        if (!me.melee() && !me.god) {
            const float hit = meets(cx, cx, arrive, arrive, arrive + 1.5f, top, head, false) - arrive;
            // A block still easing in shoves the character to the right instead of hurting it.
            const bool shove = head > spawn_y - 0.5f - 0.55f;
            d += (shove ? 10.f : 6.f) * std::clamp((1.5f - hit) / 0.9f, 0.f, 1.f);
        }
        // Bombs beside at head height or below: anything setting them off takes the character along.
        if (!me.god) {
            for (int n = c - 1; n <= c + 1; ++n)
                for (int r = h - 1; r <= h + 1; ++r)
                    if (const block_view* b = field.at(n, r); b && b->kind == Cube_ID::bomb) d += n == c ? 1 : 5;
            for (const auto& b : field.falling)
                if (b.kind == Cube_ID::bomb && std::abs(b.col - c) == 1 && std::abs(field.h(b.col) - h) <= 1) d += 2;
        }
        // Nowhere to step to: a shell or a bomb there later would leave no way out.
        bool way_out = false;
        for (int n : {c - 1, c + 1})
            if (standable(n) && field.h(n) - h <= climb_limit()) way_out = true;
        if (!way_out) d += 1.5f + 25 * deadly_spawns(c, 2.f);
        return d;
    }

    // --- getting about --------------------------------------------------------------------

    /// The highest step up a jump (and role 2's second jump) can take.
    int climb_limit() const {
        const float reach = me.role == game::player_ID::player2 ? 1.3f * me.rise : me.rise;
        return std::max(1, int(std::floor(reach - 0.35f)));
    }

    /// Seconds to walk or hop from `here` to every column, and the first column on the way;
    /// a step is left out when a shell, a bomb or falling iron would meet the character on it.
    void route() {
        travel.fill(never);
        via.fill(-1);
        const int here = me.col;
        const float settle = std::abs(me.x - column_x(here)) / me.speed;
        travel[std::size_t(here)] = settle;
        via[std::size_t(here)] = here;
        std::array<bool, columns> done{};
        const float step = spacing / me.speed;
        reachable = 0;
        for (int round = 0; round < columns; ++round) {
            int c = -1;
            for (int i = 0; i < columns; ++i)
                if (!done[std::size_t(i)] && travel[std::size_t(i)] < never &&
                    (c < 0 || travel[std::size_t(i)] < travel[std::size_t(c)]))
                    c = i;
            if (c < 0) break;
            done[std::size_t(c)] = true;
            if (standable(c)) ++reachable;
            if (c != here && !standable(c)) continue;  // can be reached, not walked through
            for (int d : {-1, 1}) {
                const int n = c + d;
                if (!on_board(n)) continue;
                float cost = -1;
                int to = n;
                bool hop = false;
                if (standable(n)) {
                    const int rise = field.h(n) - field.h(c);
                    if (rise <= 0) {
                        cost = step;
                    } else if (rise <= climb_limit() && (rise == 1 || hop_lands(c, n))) {
                        cost = step + 0.25f * float(rise);
                        hop = true;
                    }
                } else {
                    // A running jump over the gap, the iron or the bomb; roles 2 and 4 can clear
                    // a few columns with a second jump or a blink.
                    const bool far = me.role == game::player_ID::player2 || me.role == game::player_ID::player4;
                    const int longest = far ? 4 : 2;
                    for (int k = 2; k <= longest && cost < 0; ++k) {
                        const int m = c + d * k;
                        if (!on_board(m) || field.top(c + d * (k - 1)) > field.top(c)) break;
                        if (standable(m) && field.h(m) <= field.h(c) + 1 && hop_lands(c, m)) {
                            to = m;
                            cost = float(k) * step + 0.6f;
                            hop = true;
                        } else if (standable(m)) {
                            break;
                        }
                    }
                }
                if (cost < 0) continue;
                const float start = c == here ? 0.f : travel[std::size_t(c)];
                const float from_x = c == here ? me.x : column_x(c);
                const float y0 = std::min(field.top(c), field.top(to));
                // A hop lifts the body from where it starts (meets adds the rise).
                const float y1 = (hop ? field.top(c) : std::max(field.top(c), field.top(to))) + body_height;
                // The sweep runs at full speed; a hop's extra time is spent at the far end.
                const float across = start + std::abs(column_x(to) - from_x) / me.speed;
                const float end = start + cost;
                if (meets(from_x, column_x(to), start, across, end + 0.3f, y0, y1, true, hop) < never) continue;
                if (!me.melee() && meets(from_x, column_x(to), start, across, end + 0.2f, y0, y1, false, hop) < never)
                    cost += 0.4f;
                const float t = start + cost;
                if (t < travel[std::size_t(to)]) {
                    travel[std::size_t(to)] = t;
                    via[std::size_t(to)] = c == here ? to : via[std::size_t(c)];
                }
            }
        }
    }

    /// Whether a jump from column c's edge towards `to` comes down on it.
    bool hop_lands(int c, int to) const {
        const float dir = to > c ? 1.f : -1.f;
        const float x = column_x(c) + dir * (std::abs(to - c) >= 2 ? 0.3f : 0.17f);
        const float y = field.top(c) + body_height / 2 + 0.02f;
        const float g = std::max(1.f, me.gravity_scale);
        for (int kind = 0; kind < 3; ++kind) {
            if (!jump_kind_ok(kind)) continue;
            const touchdown t = landing(x, y, me.jump_speed, column_x(to), g, kind == 1, kind == 2);
            if (t.col == to && t.firm) return true;
        }
        return false;
    }

    /// Jumps the role can make: 0 plain, 1 twice (role 2), 2 with a blink (role 4).
    bool jump_kind_ok(int kind) const {
        if (kind == 1) return me.role == game::player_ID::player2;
        if (kind == 2) return me.role == game::player_ID::player4 && !me.blinking;
        return true;
    }

    // --- what to break ----------------------------------------------------------------------

    /// Worth of taking out one block of column c: tall stacks first, full ones most.
    float urgency(int c) const {
        const int h = field.h(c);
        float u = 1 + 0.3f * float(std::max(0, h - 2));
        if (rows_coming && h >= 3) u += 1.5f * float(h - 2);  // three rows are on their way
        if (field.top(c) + 1.5f > spawn_y) u += 2;  // one more block fills it
        if (field.top(c) + 0.5f > spawn_y) u += 6;  // full: every block spawned there costs health
        return u;
    }

    float attack_period() const { return 13.f / 60.f; }

    /// Whether a falling bomb crosses the line of a shot from `stand` towards `dir` close by.
    bool bomb_in_line(int stand, int dir, int target) const {
        const float line = field.top(stand) + 0.45f;
        for (const auto& b : field.falling) {
            if (b.kind != Cube_ID::bomb) continue;
            const int off = (b.col - stand) * dir;
            if (off <= 0 || (target >= 0 && off > (target - stand) * dir)) continue;
            // Beside, it may come down into the shot's path before the shot is past; further
            // off, only one in the way now matters.
            if (off == 1 ? b.y - 0.6f < line + 3.5f : std::abs(b.y - line) < 0.9f) return true;
        }
        return false;
    }

    /// Value per second of hitting `struck` from standing on column `stand`, or -never when the
    /// hit is useless or the break would kill the character.
    float hit_rate(int stand, cell_ref struck, float arrive) const {
        const block_view* t = field.at(struck);
        if (!t || t->kind == Cube_ID::iron || field.doomed[std::size_t(struck.first)]) return -never;
        const int h = field.h(stand);
        std::vector<cell_ref> broken, bombs;
        int hits = 1;
        float bonus = 0;
        if (t->kind == Cube_ID::bomb) {
            if (me.melee()) return -never;
            bombs.push_back(struck);
        } else {
            broken = chain_of(field, struck);
            const int n = int(broken.size());
            const float dmg = n == 1 ? me.power : 2 * me.power / float(n);
            hits = std::max(1, int(std::ceil(t->life / dmg - 1e-4f)));
            bonus = float(n * n) * 0.08f;  // the score: n × 100 × n / 10
            if (n >= 9 && me.health < 10) bonus += 1.5f * float(10 - me.health);
            if (n >= 5 && n < 9) bonus += 1;  // a prop
            for (auto m : broken)
                if (field.at(m)->kind == Cube_ID::bomb) bombs.push_back(m);
        }
        if (!bombs.empty()) {
            for (auto m : blast_of(field, bombs))
                if (std::find(broken.begin(), broken.end(), m) == broken.end()) broken.push_back(m);
            if (!me.god)
                for (auto m : bombs)
                    if (std::abs(m.first - stand) <= 1 && m.second >= h - 1 && m.second <= h + 1) return -never;
        }
        float value = bonus;
        int under_me = 0;
        std::array<int, columns> taken{};
        for (auto m : broken) {
            value += urgency(m.first);
            if (field.at(m)->kind == Cube_ID::iron) value += 1;
            ++taken[std::size_t(m.first)];
            if (m.first == stand) ++under_me;
        }
        if (under_me >= h && !me.god) return -never;  // the floor
        if (under_me > 0 && !me.god) {
            // The block it comes down on once the broken ones under it are gone.
            for (int r = h - 1; r >= 0; --r) {
                if (std::find(broken.begin(), broken.end(), cell_ref{stand, r}) != broken.end()) continue;
                const Cube_ID k = field.at(stand, r)->kind;
                if (k == Cube_ID::iron || k == Cube_ID::bomb) return -never;
                break;
            }
        }
        if (under_me > 0) value -= 0.5f;
        // Holes left in the floor row are places nobody can stand.
        for (int c = 0; c < columns; ++c)
            if (taken[std::size_t(c)] > 0 && taken[std::size_t(c)] >= field.h(c))
                value -= std::abs(c - stand) <= 1 ? 1.5f : 0.6f;
        return value / (arrive + float(hits) * attack_period() + 0.1f);
    }

    /// The column a shot (or strike) from column `stand` towards `dir` would meet, or -1.
    int target_from(int stand, int dir) const {
        const int h = field.h(stand);
        if (me.melee()) {
            const int n = stand + dir;
            return on_board(n) && field.h(n) > h ? n : -1;
        }
        for (int c = stand + dir; on_board(c); c += dir)
            if (field.h(c) > h) return c;
        return -1;
    }

    /// Value per second of shooting from `stand` towards `dir`, or -never.
    float shot_rate(int stand, int dir, float arrive) const {
        const int target = target_from(stand, dir);
        if (target < 0) return -never;
        if (me.melee()) {
            // The strike is made at the column's edge, too close to a bomb's sensor or the
            // corner of iron in that column.
            const int h = field.h(stand);
            for (int r = h - 1; r <= h + 1; ++r)
                if (const block_view* b = field.at(target, r);
                    b && (b->kind == Cube_ID::bomb || b->kind == Cube_ID::iron) && !me.god)
                    return -never;
        } else if (bomb_in_line(stand, dir, target)) {
            return -never;
        }
        return hit_rate(stand, {target, field.h(stand)}, arrive);
    }

    /// Role 3: standing where a falling block comes down breaks it for free.
    float catch_rate(int c, float t) const {
        if (!me.melee()) return 0;
        const float head = field.top(c) + body_height;
        float best = 0;
        for (const auto& b : field.falling) {
            if (b.col != c) continue;
            if (b.kind == Cube_ID::bomb && !me.god) continue;
            if (b.kind == Cube_ID::iron && iron_kills()) continue;
            const float land = fall_time(b, head, gravity);
            if (land < t + 0.05f) continue;  // it gets there first
            // Low stacks may grow (they give role 3 something to strike and bridge gaps);
            // tall ones must not.
            float value = field.h(c) <= 2 ? 0.f : 1.5f * (urgency(c) - 1) + 0.3f;
            // Hemmed in: the stacks around must grow for it to climb out, so let them.
            if (reachable <= 3 && field.h(c) <= 2) value = -1;
            if (b.kind == Cube_ID::iron) value += 4;  // invulnerable for a while
            best = std::max(best, value / (t + 0.35f));
        }
        return best;
    }

    /// The score of a plan as things stand now.
    float rate(const plan& p) const {
        const float t = travel[std::size_t(p.stand)];
        if (t >= never || !standable(p.stand)) return -never;
        const float risk = danger(p.stand, t);
        if (p.prop >= 0) {
            const float when = prop_reach(props[std::size_t(p.prop)], p.stand, t);
            if (when >= never) return -never;
            return prop_value(props[std::size_t(p.prop)]) / (when + 0.5f) - risk;
        }
        // Coins only where nothing threatens: a coin is never worth a hit.
        const float gold = risk < 1.f ? coin_rate(p.stand, t) : 0.f;
        if (p.dir == 0) return gold - risk - 0.3f * t + catch_rate(p.stand, t) + bomb_touch_rate(p.stand, t);
        const float r = shot_rate(p.stand, p.dir, t);
        return r <= -never ? -never : gold + r - risk;
    }

    void choose_plan() {
        plan best;
        for (int c = 0; c < columns; ++c) {
            for (int dir : {0, -1, 1}) {
                const float r = rate({c, dir, 0, -1});
                if (r > best.score) best = {c, dir, r, -1};
            }
            for (int i = 0; i < int(props.size()); ++i) {
                const float r = rate({c, 0, 0, i});
                if (r > best.score) best = {c, 0, r, i};
            }
        }
        // Keep to the plan in hand unless another is clearly better: no dithering.
        if (current.prop >= 0 && current.prop >= int(props.size())) current.stand = -1;
        if (current.stand >= 0) {
            const float again = rate(current);
            if (again > -never && again + 0.25f + 0.1f * std::abs(again) >= best.score)
                best = {current.stand, current.dir, again, current.prop};
        }
        current = best;
        choose_dive();
    }

    /// Role 3 with nothing better to do: it drops into a gap beside a tall stack, where the
    /// floor makes it invulnerable for three seconds, strikes the stack at the bottom row and
    /// climbs out again (or gets past the bomb or the gap that kept it away).
    void choose_dive() {
        dive = -1;
        if (!me.melee() || !me.god_ready || me.god_left > 0 || current.score > 1.0f) return;
        float best = 0;
        for (int n = 0; n < columns; ++n) {
            if (field.h(n) != 0 || field.doomed[std::size_t(n)]) continue;
            int entry = -1, exit = -1;
            float worth = 0;
            for (int c : {n - 1, n + 1}) {
                if (!on_board(c)) continue;
                if (standable(c) && travel[std::size_t(c)] < never &&
                    (entry < 0 || travel[std::size_t(c)] < travel[std::size_t(entry)]))
                    entry = c;
                if (standable(c) && field.h(c) <= climb_limit()) exit = c;
                if (field.h(c) >= 3) worth += urgency(c) * float(std::min(field.h(c), 4) - 2);
            }
            if (entry < 0 || exit < 0) continue;
            const float score = worth / (travel[std::size_t(entry)] + 1.5f);
            if (score > best) {
                best = score;
                dive = n;
                dive_from = entry;
            }
        }
        if (best < 1.0f) dive = -1;
    }

    /// Invulnerable, walking into a bomb sets it off harmlessly: worth the blocks it breaks.
    float bomb_touch_rate(int c, float t) const {
        if (!me.god || me.god_left < t + 0.6f) return 0;
        const block_view* b = field.top_block(c);
        if (!b || b->kind != Cube_ID::bomb) return 0;
        std::vector<cell_ref> bombs{{c, field.h(c) - 1}};
        float value = 0;
        for (auto m : blast_of(field, bombs)) value += urgency(m.first);
        return value / (t + 0.3f);
    }

    // --- jumps and landings -----------------------------------------------------------------

    /// Where the character comes down from (x, y) rising at vy while holding `axis`.
    struct touchdown {
        int col = -1;  // -1: the floor
        float x = 0;
        bool firm = false;  // its feet's probes find the block (it can jump from there)
    };

    /// The character steers for goal_x and stops over it, as steer_in_air does.
    /// With `again`, role 2 jumps a second time at the top of the first.
    /// With `again`, role 2 jumps a second time at the top of the first; with `dash`, role 4
    /// blinks as it jumps (three times the speed for 0.4 s).
    touchdown landing(float x, float y, float vy, float goal_x, float gscale, bool again = false,
                      bool dash = false) const {
        constexpr float dt = 1.f / 60.f;
        const float g = gravity * gscale;
        for (int i = 1; i <= 240; ++i) {
            const float full = (dash && i <= 24 ? 3 * me.base_speed : me.speed) * dt;
            if (again && vy <= 1.f) {
                vy = me.jump_speed;
                again = false;
            }
            const float was = y - body_height / 2;
            vy -= g * dt;
            y += vy * dt;
            const float feet = y - body_height / 2;
            const float dx = goal_x - x;
            if (std::abs(dx) >= 0.1f) {
                // The move is refused when the box would run into a column standing higher.
                const float nx = std::clamp(x + (dx > 0 ? full : -full), -6.45f + half_width, 6.45f - half_width);
                bool blocked = false;
                for (int c = 0; c < columns; ++c)
                    if (std::abs(nx - column_x(c)) < 0.5f + half_width + 0.1f && field.top(c) > feet + 0.02f &&
                        std::abs(x - column_x(c)) >= 0.5f + half_width - 0.01f)
                        blocked = true;
                if (!blocked) x = nx;
            }
            if (vy > 0) continue;
            float support = -never;
            int col = -1;
            for (int c = 0; c < columns; ++c)
                if (field.h(c) > 0 && std::abs(x - column_x(c)) < 0.5f + half_width - 0.02f &&
                    field.top(c) > support && field.top(c) <= std::max(was, feet) + 0.3f) {
                    support = field.top(c);
                    col = c;
                }
            if (col >= 0 && feet <= support + 0.02f) return {col, x, std::abs(x - column_x(col)) < 0.66f};
            if (feet <= floor_top) return {-1, x, false};
        }
        return {};
    }

    /// Whether coming down there is all right.
    bool good_landing(const touchdown& t) const {
        if (t.col < 0 || !t.firm || !standable(t.col)) return false;
        return clear_at(t.x, field.top(t.col));
    }

    /// Whether the character's box with its feet at (x, feet) keeps off bombs' sensors, iron
    /// and explosions.
    bool clear_at(float x, float feet) const {
        for (const auto& hz : hazards_now) {
            if (hz.b || hz.from > 0.05f) continue;
            if (std::abs(hz.x - x) < hz.half + half_width + 0.03f && hz.y + hz.half > feet + 0.08f &&
                hz.y - hz.half < feet + body_height)
                return false;
        }
        return true;
    }

    /// The column whose block the character rests on without its probes finding it (on the
    /// very corner), or -1.
    int perched_on() const {
        if (std::abs(me.vy) > 0.05f) return -1;
        for (int c = 0; c < columns; ++c)
            if (field.h(c) > 0 && std::abs(me.x - column_x(c)) < 0.5f + half_width + 0.02f &&
                std::abs(field.top(c) - me.feet()) < 0.08f)
                return c;
        return -1;
    }

    void jump_now(engine::input_state& in) {
        if (now - last_jump < 8) return;
        click(in, engine::key::space);
        last_jump = now;
    }

    /// Jumps towards `dir` if the jump comes down somewhere safe; true when it did.
    bool try_jump(engine::input_state& in, int to) {
        if (!me.melee() && std::abs(to - me.col) >= 2) {
            // Over a gap, a falling block across the way would stop the character above it.
            const float across = std::abs(column_x(to) - me.x) / me.speed;
            const float feet = field.top(me.col);
            if (meets(me.x, column_x(to), 0, across, across + 0.2f, feet, feet + body_height, false, true) < never)
                return false;
        }
        for (int kind = 0; kind < 3; ++kind) {
            if (!jump_kind_ok(kind)) continue;
            const touchdown t =
                landing(me.x, me.y, me.jump_speed, column_x(to), me.gravity_scale, kind == 1, kind == 2);
            if (good_landing(t) && t.col == to) {
                if (kind == 2) click(in, engine::key::k);
                jump_now(in);
                return true;
            }
        }
        return false;
    }

    /// In the air: carry on to the column aimed at, or to wherever else is safe to come down
    /// on; role 2 jumps again and role 4 glides when nothing is.
    void steer_in_air(engine::input_state& in) {
        air_attack(in);
        if (const int perch = perched_on(); perch >= 0) {
            // On the corner of a block: step off towards where it was going, else back onto it.
            const int to = air_target >= 0 && air_target != perch ? air_target : perch;
            in.set_script_axis(column_x(to) > me.x ? 1.f : -1.f);
            return;
        }
        const int goal = air_target >= 0 ? air_target : me.col;
        if (chasing_prop && current.prop >= 0 && current.prop < int(props.size()) && me.vy > 0) {
            // Rising for a prop: lean towards it as long as the landing stays good.
            const engine::vec2 q = props[std::size_t(current.prop)].at(0.05f);
            const int under = column_of(q.x);
            if (std::abs(q.x - me.x) > 0.1f && good_landing(landing(me.x, me.y, me.vy, q.x, me.gravity_scale))) {
                in.set_script_axis(q.x > me.x ? 1.f : -1.f);
                air_target = under;
                return;
            }
        }
        // Role 2 on the way up to a step the first jump does not reach: jump again at the top.
        if (me.second_jump && air_target >= 0 &&
            !good_landing(landing(me.x, me.y, me.vy, column_x(goal), me.gravity_scale)) &&
            good_landing(landing(me.x, me.y, me.vy, column_x(goal), me.gravity_scale, true))) {
            in.set_script_axis(column_x(goal) > me.x ? 1.f : -1.f);
            if (me.vy <= 1.f) jump_now(in);
            return;
        }
        // The column aimed at, else the nearest other that is safe to come down on.
        int land = -1;
        for (int d = 0; d < columns && land < 0; ++d)
            for (int c : {goal - d, goal + d})
                if (land < 0 && on_board(c) &&
                    good_landing(landing(me.x, me.y, me.vy, column_x(c), me.gravity_scale)))
                    land = c;
        if (land >= 0) {
            const float dx = column_x(land) - me.x;
            in.set_script_axis(std::abs(dx) < 0.1f ? 0.f : (dx > 0 ? 1.f : -1.f));
            air_target = land;
            release_glide(in);
            return;
        }
        in.set_script_axis(column_x(goal) > me.x ? 1.f : -1.f);
        if (me.second_jump) {
            for (int d = 0; d < columns; ++d)
                for (int c : {goal - d, goal + d})
                    if (on_board(c) &&
                        good_landing(landing(me.x, me.y, me.jump_speed, column_x(c), me.gravity_scale))) {
                        in.set_script_axis(column_x(c) > me.x ? 1.f : -1.f);
                        air_target = c;
                        jump_now(in);
                        return;
                    }
        }
        // Role 4 glides while nothing at the usual pull would do, and lets go well above
        // whatever it comes down on: letting go of the key on a block is a jump.
        float below = floor_top;
        for (int c = 0; c < columns; ++c)
            if (std::abs(me.x - column_x(c)) < 0.5f + half_width) below = std::max(below, field.top(c));
        const bool high = me.feet() > below + 0.8f && me.y < spawn_y - 1.5f;
        if (me.role == game::player_ID::player4 && me.vy < 0 && !gliding && high) {
            in.press(engine::key::space);
            gliding = true;
        } else if (gliding && !high) {
            release_glide(in);
        }
    }

    /// In the air: a shot at the block level with the character now, when worth it (role 3's
    /// strikes in the air did it no good).
    void air_attack(engine::input_state& in) {
        if (!attack_ready() || me.melee()) return;
        const int dir = me.left ? -1 : 1;
        const float drop = me.role == game::player_ID::player4 ? 0.18f : 0.1f;
        const float level = me.y - drop - floor_top;
        const int r = int(std::floor(level));
        const float within = level - float(r);
        if (r < 0 || within < 0.2f || within > 0.8f) return;  // near a seam it might meet either row
        int target = -1;
        for (int c = column_of(me.x) + dir; on_board(c) && target < 0; c += dir)
            if (field.at(c, r)) target = c;
        if (target < 0 || bomb_in_line(column_of(me.x), dir, target)) return;
        const int below = air_target >= 0 ? air_target : column_of(me.x);
        if (!on_board(below) || field.h(below) == 0) return;
        if (hit_rate(below, {target, r}, 0) > 1.0f) attack(in);
    }

    void release_glide(engine::input_state& in) {
        if (!gliding) return;
        in.release(engine::key::space);
        gliding = false;
    }

    // --- doing it ------------------------------------------------------------------------

    void act(engine::input_state& in) {
        if (dive >= 0) {
            if (me.col != dive_from) {
                walk_towards(in, via[std::size_t(dive_from)]);
            } else {
                in.set_script_axis(dive > me.col ? 1.f : -1.f);
                air_target = dive;
            }
            return;
        }
        if (current.stand < 0) {
            escape(in);
            return;
        }
        const int goal = current.stand;
        if (current.prop >= 0 && goal == me.col && std::abs(me.x - column_x(goal)) < 0.3f) {
            jump_for_prop(in, props[std::size_t(current.prop)]);
            return;
        }
        if (goal == me.col && at_spot(goal)) {
            in.set_script_axis(0);
            if (current.dir != 0) {
                if ((current.dir < 0) != me.left) {
                    in.set_script_axis(0.05f * float(current.dir));  // turn on the spot
                } else {
                    attack(in);
                }
            }
            stuck = 0;
            return;
        }
        const int next = goal == me.col ? me.col : via[std::size_t(goal)];
        walk_towards(in, next);
        // On the way: a shot ahead at whatever is worth it.
        const int dir = me.left ? -1 : 1;
        if (standable(me.col) && shot_rate(me.col, dir, 0) > 1.0f) attack(in);
    }

    /// Nowhere safe to go: run for the nearest column that will still stand, jumping.
    void escape(engine::input_state& in) {
        int best = -1;
        for (int d = 1; d < columns && best < 0; ++d)
            for (int c : {me.col - d, me.col + d})
                if (best < 0 && standable(c)) best = c;
        if (best < 0) {
            in.set_script_axis(0);
            return;
        }
        const int dir = best > me.col ? 1 : -1;
        in.set_script_axis(float(dir));
        air_target = best;
        if (me.role == game::player_ID::player4) click(in, engine::key::k);
        if (float(dir) * (me.x - column_x(me.col)) > 0.2f) jump_now(in);
    }

    /// Under the prop's path: jump when the rise meets it.
    void jump_for_prop(engine::input_state& in, const prop_view& p) {
        const float g = gravity * std::max(1.f, me.gravity_scale);
        const float head = me.y + body_height / 2;
        // Time for the head to rise to the prop's underside, if it can.
        const float climb = p.y - 0.45f - head;
        float t_up = 0;
        if (climb > 0) {
            const float disc = me.jump_speed * me.jump_speed - 2 * g * climb;
            if (disc < 0) {
                in.set_script_axis(0);
                return;
            }
            t_up = (me.jump_speed - std::sqrt(disc)) / g;
        }
        const engine::vec2 q = p.at(t_up + 1.f / 60.f);
        const float dx = q.x - me.x;
        chasing_prop = true;
        const touchdown back = landing(me.x, me.y, me.jump_speed, column_x(me.col), me.gravity_scale);
        if (std::abs(dx) < 0.5f && good_landing(back)) {
            air_target = me.col;
            jump_now(in);
        }
        // Keep under it within the column, clear of whatever is beside.
        const float want = std::clamp(q.x, column_x(me.col) - 0.3f, column_x(me.col) + 0.3f) - me.x;
        const float step = want > 0 ? 0.05f : -0.05f;
        const float to = me.x + 2 * step;
        const float feet = field.top(me.col);
        const bool ok = clear_at(to, feet) && meets(to, to, 0, 0, 1.2f, feet, feet + body_height, true) >= never;
        in.set_script_axis(std::abs(want) < 0.06f || !ok ? 0.f : (want > 0 ? 0.45f : -0.45f));
    }

    /// Standing on the deadly floor, alive only while invulnerable.
    bool on_floor() const { return !me.grounded && std::abs(me.vy) < 0.05f && me.feet() < floor_top + 0.1f; }

    /// On the floor: jump onto the nearest column low enough, else (role 3) strike the lower
    /// side of the well to bring it within reach.
    void climb_out(engine::input_state& in) {
        const int here = column_of(me.x);
        // Role 3, invulnerable for a while yet: strike the taller side at the bottom row.
        if (me.melee() && me.god_left > 1.4f) {
            int tall = -1;
            for (int c : {here - 1, here + 1})
                if (on_board(c) && field.h(c) >= 2 && can_climb_out_after(here, c) &&
                    (tall < 0 || field.h(c) > field.h(tall)))
                    tall = c;
            if (tall >= 0) {
                const int dir = tall > here ? 1 : -1;
                const float face = column_x(here) + 0.17f * float(dir);
                if (std::abs(me.x - face) > 0.1f) {
                    in.set_script_axis(face > me.x ? 0.45f : -0.45f);
                } else if ((dir < 0) != me.left) {
                    in.set_script_axis(0.05f * float(dir));
                } else {
                    in.set_script_axis(0);
                    attack(in);
                }
                return;
            }
        }
        // Out on the far side from where it came down, if it can.
        const int away = dive_from >= 0 && dive_from < here ? 1 : -1;
        int best = -1;
        for (int d = 1; d <= 3 && best < 0; ++d)
            for (int c : {here + away * d, here - away * d})
                if (best < 0 && standable(c) && field.h(c) <= climb_limit()) best = c;
        if (best >= 0) {
            const int dir = best > here ? 1 : -1;
            in.set_script_axis(float(dir));
            air_target = best;
            try_jump(in, best);
            return;
        }
        int low = -1;
        for (int c : {here - 1, here + 1})
            if (on_board(c) && field.h(c) > 0 && (low < 0 || field.h(c) < field.h(low))) low = c;
        if (low < 0) return;
        const int dir = low > here ? 1 : -1;
        if ((dir < 0) != me.left) {
            in.set_script_axis(0.05f * float(dir));
        } else {
            in.set_script_axis(0);
            attack(in);
        }
    }

    /// Whether, after the strike on the bottom row of column `target`, a column beside the gap
    /// `here` is still low enough (and high enough) to jump out onto.
    bool can_climb_out_after(int here, int target) const {
        const auto broken = chain_of(field, {target, 0});
        for (int c : {here - 1, here + 1}) {
            if (!on_board(c) || !standable(c)) continue;
            int left = field.h(c);
            for (auto m : broken)
                if (m.first == c) --left;
            if (left >= 1 && left <= climb_limit()) return true;
        }
        return false;
    }

    /// Where on column c the character stands to do the plan.
    float spot_x(int c) const {
        if (me.melee() && current.dir != 0) return column_x(c) + 0.17f * float(current.dir);
        return column_x(c);
    }

    /// Close enough to the spot; right on it when a bomb or iron is beside, so as not to lean
    /// into it.
    bool at_spot(int c) const {
        const bool tight = !clear_at(spot_x(c) - 0.12f, field.top(c)) || !clear_at(spot_x(c) + 0.12f, field.top(c));
        return std::abs(me.x - spot_x(c)) < (tight ? 0.04f : 0.12f);
    }

    void walk_towards(engine::input_state& in, int next) {
        air_target = next;
        if (next == me.col) {
            const float dx = spot_x(next) - me.x;
            const float axis = std::abs(dx) > 0.3f ? 1.f : 0.45f;
            in.set_script_axis(dx > 0 ? axis : -axis);
            stuck = 0;
            return;
        }
        const int dir = next > me.col ? 1 : -1;
        in.set_script_axis(float(dir));
        const float edge = float(dir) * (me.x - column_x(me.col));  // how far towards the next column
        const int rise = field.h(next) - field.h(me.col);
        if (std::abs(next - me.col) >= 2) {
            // Over the gap: jump from the edge, and never walk off it.
            if (edge > 0.15f && !try_jump(in, next) && edge > 0.35f) in.set_script_axis(0);
        } else if (rise > 0 && edge > 0.05f) {
            try_jump(in, next);
        }
        if (me.role == game::player_ID::player4 && std::abs(column_x(current.stand) - me.x) > 2.5f)
            click(in, engine::key::k);
        // Pushing against something the bot does not see as a step: hop over it.
        if (std::abs(me.x - last_x) < 0.001f) {
            if (++stuck > 12) {
                try_jump(in, next);
                stuck = 0;
            }
        } else {
            stuck = 0;
        }
        last_x = me.x;
    }


    board field;
    character_view me;
    std::vector<hazard> hazards_now;
    std::vector<prop_view> props;
    std::vector<coin_view> coins;
    std::vector<engine::vec2> blasts;
    struct spawner_view {
        bool active = false;
        float interval = 1;
        float deadly = 0;   // odds that a new block is a shell, a bomb or (deadly) iron
        int skipped = 4;    // recent columns the spawner leaves out
        std::vector<int> recent;
    } spawn;
    bool chasing_prop = false;
    int reachable = 0;  // columns the character can get to
    bool was_god = false;
    bool was_armed = false;
    long god_until = 0;
    int dive = -1;  // role 3: the gap it drops into to turn invulnerable on the floor
    int dive_from = -1;
    plan current;
    std::array<float, columns> travel{};
    std::array<int, columns> via{};
    float gravity = 9.81f;
    float spawn_y = 3.1f;
    bool rows_coming = false;
    long now = 0;
    long last_attack = -100;
    long attack_tick = -100;
    bool attack_clicked = false;
    long last_jump = -100;
    int air_target = -1;
    bool gliding = false;
    float last_x = 0;
    int stuck = 0;
};

// --- the smart bot --------------------------------------------------------------------------

/// Whole sessions: the session player works the screens, a fresh match player each match.
class smart_bot : public bot {
public:
    explicit smart_bot(std::uint64_t seed) : session(seed) {}

    void think(engine::scene& s, engine::ui_system& ui, engine::input_state& in) override {
        const bool playing = session.think(s, ui, in);
        if (session.matches() != match_number) {
            match.let_go(in);
            match = match_player{};
            match_number = session.matches();
        }
        if (playing) match.think(s, in);
        else match.let_go(in);
    }

private:
    session_player session;
    match_player match;
    int match_number = 0;
};

}  // namespace

const std::vector<std::pair<std::string, std::string>>& bot_names() {
    static const std::vector<std::pair<std::string, std::string>> names = {
        {"smart", "plays whole sessions through the screens (heroes in turn, the shop now and then, the mage bought with its gold); in a match it breaks the chains worth most, keeps the stacks low, dodges falling blocks and shells, picks up coins and power-ups"},
        {"random", "runs and jumps at random (a soak test of the controls)"},
        {"idle", "touches nothing"},
    };
    return names;
}

std::unique_ptr<bot> make_bot(const std::string& name, std::uint64_t seed) {
    if (name == "smart") return std::make_unique<smart_bot>(seed);
    if (name == "random") return std::make_unique<random_bot>();
    if (name == "idle") return std::make_unique<idle_bot>();
    return nullptr;
}

}  // namespace app
