#pragma once
// The smart bot's match player: what it keeps of the scene from tick to tick, and its steps.
#include <array>
#include <cmath>
#include <vector>

#include "app/bot/board.hpp"
#include "player/prop_id.hpp"
#include "engine/core/math.hpp"
#include "player/player_move.hpp"

namespace engine {
class scene;
class scene_object;
class input_state;
}  // namespace engine

namespace game {
class game_controller;
}  // namespace game

namespace app::bot_detail {

/// The character as the bot reads it.
struct character_view {
    float x = 0, y = 0, vy = 0;
    bool grounded = false;
    bool left = false;
    int col = 0;
    game::player_ID role = game::player_ID::player1;
    float power = 1;
    float speed = 3;  // now (tripled while role 4 blinks)
    float base_speed = 3;  // without the blink
    bool blinking = false;
    float rise = 2.5f;  // height of a jump
    float jump_speed = 14;  // upward speed a jump gives
    float gravity_scale = 4;  // of the body right now
    bool second_jump = false;  // role 2 may jump again in the air
    int health = 10;
    bool god = false;  // invulnerable for a while yet
    float god_left = 0;  // seconds of invulnerability left (the bot's own count)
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
    int dir = 0;  // the side to shoot or strike; 0: none (waiting, catching)
    float score = -never;  // value per second less the dangers
    int prop = -1;  // index of the prop to jump for, if any
};

/// Keeps the stacks low by breaking the chains worth the most per second of work, walks and
/// hops to where a shot (or role 3's strike) reaches them, steps out from under falling blocks
/// and shells, keeps away from bombs and the floor, jumps for power-ups and picks up the coins
/// lying on the stacks when nothing there is dangerous; role 3 also catches falling blocks, which
/// break on touching it. One plays one match.
class match_player {
public:
    /// Sets this tick's stick and keys from what it sees of the match.
    void think(engine::scene& s, engine::input_state& in);
    /// Hands off the controls: the stick centred, the glide let go.
    void let_go(engine::input_state& in);

private:
    /// Something that hurts the character on touching it, as a box that may be falling.
    struct hazard {
        const block_view* b = nullptr;  // nullptr: standing still at (x, y)
        float x = 0, y = 0;
        float half = 0.5f;  // half the box's width and height
        float rest = never;  // the box stops with its bottom here (the stack it falls onto)
        bool deadly = true;  // false: only hurts (a falling block on roles 1, 2 and 4)
        float from = 0;  // a box standing still is there from this time on (s from now)
    };

    /// Where the character comes down from (x, y) rising at vy while holding `axis`.
    struct touchdown {
        int col = -1;  // -1: the floor
        float x = 0;
        bool firm = false;  // its feet's probes find the block (it can jump from there)
    };

    // match_player.cpp: the tick, and what it reads of the scene
    void read_character(engine::scene& s, engine::scene_object& player, game::player_move& mover);
    void read_spawner(const game::game_controller& d);
    void read_blasts(engine::scene& s);
    void read_props(engine::scene& s);
    void read_coins(engine::scene& s);

    // hazards.cpp: what is dangerous
    /// Whether falling iron would kill the character (role 3 may catch it and turn invulnerable).
    bool iron_kills() const { return !me.god && !(me.melee() && me.god_ready); }
    float deadly_spawns(int c, float window) const;
    std::vector<hazard> hazards() const;
    float meets(float x_from, float x_to, float t0, float t1, float t2, float y0, float y1, bool deadly_only,
                bool hop = false) const;
    bool standable(int c) const;
    bool clear_at(float x, float feet) const;
    float danger(int c, float arrive) const;

    // routes.cpp: getting about, jumps and landings
    int climb_limit() const;
    void route();
    bool hop_lands(int c, int to) const;
    bool jump_kind_ok(int kind) const;
    touchdown landing(float x, float y, float vy, float goal_x, float gscale, bool again = false,
                      bool dash = false) const;
    bool good_landing(const touchdown& t) const;
    int perched_on() const;

    // planning.cpp: what to break, where to stand, what is worth it
    float urgency(int c) const;
    float attack_period() const { return 13.f / 60.f; }
    bool bomb_in_line(int stand, int dir, int target) const;
    float hit_rate(int stand, cell_ref struck, float arrive) const;
    int target_from(int stand, int dir) const;
    float shot_rate(int stand, int dir, float arrive) const;
    float catch_rate(int c, float t) const;
    float coin_rate(int c, float t) const;
    float prop_value(const prop_view& p) const;
    float prop_reach(const prop_view& p, int c, float from) const;
    float bomb_touch_rate(int c, float t) const;
    float rate(const plan& p) const;
    void choose_plan();
    void choose_dive();

    // acting.cpp: on its feet, the plan turned into the stick and the keys
    void act(engine::input_state& in);
    void escape(engine::input_state& in);
    void jump_for_prop(engine::input_state& in, const prop_view& p);
    float spot_x(int c) const;
    bool at_spot(int c) const;
    void walk_towards(engine::input_state& in, int next);
    void note_attack(game::player_move& mover);
    bool attack_ready() const { return now - last_attack >= 12; }
    void attack(engine::input_state& in);
    void jump_now(engine::input_state& in);
    bool try_jump(engine::input_state& in, int to);

    // in_air.cpp: off its feet, in the air or on the deadly floor
    void steer_in_air(engine::input_state& in);
    void air_attack(engine::input_state& in);
    void release_glide(engine::input_state& in);
    /// Standing on the deadly floor, alive only while invulnerable.
    bool on_floor() const { return !me.grounded && std::abs(me.vy) < 0.05f && me.feet() < floor_top + 0.1f; }
    void climb_out(engine::input_state& in);
    bool can_climb_out_after(int here, int target) const;

    board field;
    character_view me;
    std::vector<hazard> hazards_now;
    std::vector<prop_view> props;
    std::vector<coin_view> coins;
    std::vector<engine::vec2> blasts;
    struct spawner_view {
        bool active = false;
        float interval = 1;
        float deadly = 0;  // odds that a new block is a shell, a bomb or (deadly) iron
        int skipped = 4;  // recent columns the spawner leaves out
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

}  // namespace app::bot_detail
