/*
 * Builds the blocks, effects, shots, props, popups and characters the game clones, and the match
 * object that ties them together. A template is a name with a build function, which receives a
 * fresh object and adds its components. The accessors keep templates in static storage, made on
 * first use, so their addresses stay valid and one template can point at another, as a block does
 * at its smoke and coin. Those addresses are taken while a clone is built, so making one template
 * does not make the next. match() passes blocks, props and popups to the spawner and pool;
 * character() takes the shots.
 */
#include "content/templates.hpp"

#include <functional>
#include <string>

#include "blocks/cube.hpp"
#include "blocks/effects.hpp"
#include "content/behaviours.hpp"
#include "content/controls.hpp"
#include "content/feel/hero_feedback.hpp"
#include "content/feel/tips.hpp"
#include "blocks/ground.hpp"
#include "blocks/gold.hpp"
#include "blocks/prop.hpp"
#include "player/afterimage.hpp"
#include "content/layers.hpp"
#include "content/tuning.hpp"
#include "director/game_controller.hpp"
#include "director/mode_clue.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/graph/state_graph.hpp"
#include "engine/physics/world.hpp"
#include "engine/render/animator.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/render/palette.hpp"
#include "player/player_arms.hpp"
#include "player/player_move.hpp"
#include "progress/object_pool.hpp"
#include "progress/popups.hpp"
#include "player/roster.hpp"

namespace content::templates {

using game::Cube_ID;

namespace {

/// Drives the start count: 3, 2, 1, then "GO!" and the exit animation.
class start_count_timeline : public engine::component {
public:
    // Each mark fires in the one tick whose time span crosses it: going from 0.59 to 0.61 passes
    // 0.6 once, and later ticks start beyond it. A long tick may cross several marks; they then
    // run in order, so the later text wins. The "3" is not set here but comes with the text mesh
    // that ready_go() adds.
    void update() override {
        // Taken before the time moves on, because passed() needs both ends of this tick.
        const double before = t;
        t += frame_time();
        auto* text = object().get_component<engine::text_mesh>();
        auto* go = object().get_component<game::ReadyGo>();
        auto passed = [&](double mark) { return before < mark && t >= mark; };
        static const std::string two("2"), one("1");
        if (text && passed(0.6)) text->text = two;
        if (text && passed(1.2)) text->text = one;
        // _set_text comes 0.6 s after the "1", in step with the counts before it; _set_anima
        // follows 0.7 s later.
        if (go && passed(1.8)) go->_set_text();
        if (go && passed(2.5)) go->_set_anima();
    }

private:
    // Seconds since this clone's first update. Every clone starts again at 0, so a new count needs
    // a new object.
    double t = 0;
};

// The part all eight kinds share. It has to run before a kind's own changes, since those resize
// the collider added here or hang sensors on the block.
void block_common(engine::scene_object& o, Cube_ID id, const std::string& sprite, int layer) {
    o.set_tag("cube");
    o.set_layer(layer);
    o.add_component<engine::sprite_renderer>(sprite);
    auto& body = o.add_component<engine::rigid_body>();
    // Without this a block hit off centre would tip over and no longer fill its column squarely.
    body.set_fixed_rotation(true);
    // Only a starting value: the spawner's hand_off passes its own gravity figures to the block
    // right after the clone is made.
    body.set_gravity_scale(tuning::first_row_gravity);
    auto& col = o.add_component<engine::box_collider>();
    col.set_size({tuning::block_size, tuning::block_size});
    // Without friction a falling block is not held up by the sides of the blocks next to it.
    col.set_friction(0);
    auto& c = o.add_component<game::cube>();
    c.cube_ID = id;
    c._audio_cube_down = "cube_down";
    c._audio_cube_rip = "cube_rip";
    c._audio_cube_over = "cube_over";
    c._audio_gold_die = "gold_die";
    // These four are addresses of static templates, so the block may keep them for as long as it
    // lives and owns none of them.
    c._smoke = &smoke();
    c._blast = &blast();
    c._blast_effect = &blast_effect();
    c._Gold = &coin();
    // All four colour names go on every block, whatever its id, so this function needs no case for
    // each colour.
    c._blue_pohuai = "cube_blue_cracked";
    c._red_pohuai = "cube_red_cracked";
    c._yellow_pohuai = "cube_yellow_cracked";
    c._green_pohuai = "cube_green_cracked";
}

/// A square trigger child of a block, `size` across, on its own layer.
engine::scene_object& add_sensor(engine::scene_object& block, int layer, float size) {
    auto& sensor = block.add_child("sensor");
    sensor.set_layer(layer);
    auto& area = sensor.add_component<engine::box_collider>();
    area.set_size({size, size});
    // A trigger reports overlaps without pushing, so the sensor can reach past the block's own
    // collider and still not hold its neighbours away.
    area.set_trigger(true);
    return sensor;
}

// The name serves twice, as the template's name and as the sprite's; only the bomb shows another
// sprite, the first frame of its animation. The build function captures by value because it runs
// long after this call has returned.
engine::prefab make_block(Cube_ID id) {
    std::string name = "cube_";
    name += game::cube_id_name(id);
    return {name, [id, name](engine::scene_object& o) {
                const std::string& sprite = name;
                // A shell gets a different layer from the other seven kinds, so whatever filters
                // by layer can tell it from a solid block.
                const int layer = id == Cube_ID::artillery ? layer::passable_blocks : layer::blocks;
                // First of all, so that the box collider is there when the artillery case below
                // looks it up.
                block_common(o, id, id == Cube_ID::bomb ? "cube_bomb_0" : sprite, layer);
                if (id == Cube_ID::bomb) {
                    // With no states listed, the controller has only its default clip, here the
                    // fuse. The effects, shots and coin below use the same form.
                    o.add_component<engine::animator>(engine::animator_controller{{}, "cube_bomb_fuse"});
                    // A sensor a little larger than the bomb: walking into it or standing on it
                    // sets it off, and so does a shot.
                    add_sensor(o, layer::bomb_sensor, 1.15f).add_component<game::bomb_Trigger>();
                }
                if (id == Cube_ID::iron) {
                    // On the block: a lasting solid touch throws and kills. Around it: the first
                    // touch, where the third character's save works.
                    o.add_component<game::iron_Trigger>();
                    // Against a block of 1.0 the sensor reaches 0.02 further on each side, so it
                    // is touched just before the solid face is. The bomb's 1.15 gives 0.075.
                    auto& sensor = add_sensor(o, layer::iron_sensor, 1.04f);
                    sensor.add_component<game::iron_Trigger>();
                    sensor.add_component<game::iron_sensor>();
                }
                // The lookup needs no null test because block_common has just added the collider.
                // The new size replaces the square one, leaving 0.15 free on each side of a
                // block's width.
                if (id == Cube_ID::artillery) {
                    // A shell is narrower than a block and stays a trigger all its life.
                    o.get_component<engine::box_collider>()->set_size({0.7f, 0.95f});
                }
            }};
}

/// An effect: an animation on a sprite at depth `z`, and whatever `more` adds.
engine::prefab make_effect(std::string name, const std::string& animation, float z,
                           const std::function<void(engine::scene_object&)>& more) {
    // The strings and the function are copied into the template, which outlives the arguments. The
    // added step must be a real function, since calling an empty std::function throws.
    return {std::move(name), [animation, z, more](engine::scene_object& o) {
                o.set_local_position({0, 0, z});
                o.add_component<engine::sprite_renderer>().order = 5;
                o.add_component<engine::animator>(engine::animator_controller{{}, animation});
                // Runs last, so it finds the sprite and the animator in place and can change the
                // scale or add children on top of them.
                more(o);
            }};
}

engine::prefab make_popup(std::string name, bool praise) {
    return {std::move(name), [praise](engine::scene_object& o) {
                o.set_tag("text");
                // The text starts empty, so a clone shows nothing until it is given its words.
                auto& t = o.add_component<engine::text_mesh>("", praise ? 0.55f : 0.42f);
                t.color = praise ? palette::praise : palette::white;
                t.order = 20;
                if (praise) {
                    o.add_component<game::evaluate>();
                } else {
                    o.add_component<game::grade>();
                }
                o.add_component<engine::state_graph>(popup_rise_behaviour(0.45f, 0.45f, praise ? 0.9f : 0.6f));
            }};
}

/// A prop: its look, a trigger the character touches, the drift and the effect of its kind.
engine::prefab make_prop(const char* name, game::Prop_ID id) {
    // Only the pointer to the name is captured, not its characters, so callers must pass text that
    // lasts as long as the program. prop() passes string literals.
    return {name, [name, id](engine::scene_object& o) {
                o.set_tag("prop");
                o.set_layer(layer::props);
                o.set_local_position({0, 0.5f, -1});
                o.add_component<engine::sprite_renderer>(name).order = 15;
                auto& col = o.add_component<engine::circle_collider>();
                col.set_radius(1.0f);  // 0.5 at the prop's half size
                // As a trigger the prop does not block the character, who can move through it
                // while the touch is reported.
                col.set_trigger(true);
                o.add_component<engine::state_graph>(prop_drift_behaviour(0.9f, 0.6f));
                auto& p = o.add_component<game::Prop>();
                p.prop_ID = id;
                p._audio_prop_add = "prop_add";
                p._audio_prop_mode = "prop_mode";
                p._smoke = &smoke();
            }};
}

/// The pick-up area that follows a coin.
const engine::prefab& gold_area() {
    static const engine::prefab p{"gold_trigger", [](engine::scene_object& o) {
                                      // The area has a layer and an object of its own because the
                                      // coin's collider is solid: one shape lets the coin rest on
                                      // blocks, the other only notices a touch, 0.2 further out.
                                      o.set_layer(layer::pickup_area);
                                      auto& col = o.add_component<engine::circle_collider>();
                                      col.set_radius(0.6f);  // a little beyond the coin
                                      col.set_trigger(true);
                                      o.add_component<game::gold_trigger>();
                                  }};
    return p;
}

/// A shot: a sprite, a trigger on a weightless body (so it meets the static boundary), the tag
/// "arms" and its flight.
engine::prefab make_arms(const char* name, const char* sprite, const char* animation, game::arms_mode mode,
                         engine::vec2 size) {
    // The three texts are captured as pointers, so they must be literals or last just as long.
    // Only the animation may be null.
    return {name, [=](engine::scene_object& o) {
                o.set_tag("arms");
                o.set_layer(layer::arms);
                o.add_component<engine::sprite_renderer>(sprite).order = 12;
                // A null animation leaves a still sprite with no animator, as for the bolt.
                if (animation) o.add_component<engine::animator>(engine::animator_controller{{}, animation});
                auto& body = o.add_component<engine::rigid_body>();
                body.set_gravity_scale(0);
                body.set_fixed_rotation(true);
                // Asks the physics for continuous collision, meant for bodies that move far in a
                // single step.
                body.set_bullet(true);
                auto& col = o.add_component<engine::box_collider>();
                col.set_size(size);
                col.set_trigger(true);
                auto& a = o.add_component<game::player_arms>();
                a.Arms_mode = mode;
                // The spark is attached here as a template address; no spark object exists until
                // one is cloned from it.
                a._spark = &spark();
            }};
}

}  // namespace

// The order of 30 is well above the shot's 12 and the character's 10, so the spark is not hidden
// by either.
const engine::prefab& spark() {
    static const engine::prefab p{"spark", [](engine::scene_object& o) {
                                      o.add_component<engine::sprite_renderer>().order = 30;
                                      o.add_component<engine::animator>(engine::animator_controller{{}, "spark"});
                                      o.set_local_scale({1.5f, 1.5f, 1});
                                      o.add_component<game::spark>();
                                  }};
    return p;
}

// Only roles 1, 2 and 4 have a shot of their own. All three templates are made on the first call,
// whichever role asks, and later calls only choose between them.
const engine::prefab& arms(int role) {
    // The knight's bolt flies straight and fast; the ninja throws a spinning star at half speed;
    // the mage's orb flies straight, a little lower.
    static const engine::prefab shots[3] = {
        make_arms("arms_bolt", "arms_bolt", nullptr, game::arms_mode::Ballistic, {0.5f, 0.25f}),
        make_arms("arms_star", "arms_star_0", "arms_star_spin", game::arms_mode::Throw, {0.5f, 0.5f}),
        make_arms("arms_orb", "arms_orb_0", "arms_orb_pulse", game::arms_mode::Ballistic, {0.45f, 0.45f}),
    };
    // Role 2 gives index 1 and role 4 gives index 2. Any other number, role 3 included, gets the
    // bolt at index 0 and not an error.
    return shots[role == 2 ? 1 : role == 4 ? 2 : 0];
}

// The list must stay in the numeric order of Cube_ID, because the id itself is the index. A kind
// added to the enum needs its entry at the same place here and in the table of
// block_spawner::place_board.
const engine::prefab& block(Cube_ID id) {
    static const engine::prefab blocks[8] = {make_block(Cube_ID::green),     make_block(Cube_ID::yellow),
                                             make_block(Cube_ID::blue),      make_block(Cube_ID::red),
                                             make_block(Cube_ID::artillery), make_block(Cube_ID::gold),
                                             make_block(Cube_ID::bomb),      make_block(Cube_ID::iron)};
    // There is no range check: an id outside the eight kinds would read past the array.
    return blocks[int(id)];
}

const engine::prefab& smoke() {
    static const engine::prefab p =
        make_effect("smoke", "smoke", -0.5f, [](engine::scene_object& o) { o.add_component<game::Smoke>(); });
    return p;
}

// The fireball and its deadly area are separate objects, so the area can end early without cutting
// the animation short. The area is a child, so the scale set on the fireball also multiplies its
// radius: 0.56 × 1.6 is about 0.9 before the bomb's own factor.
const engine::prefab& blast() {
    static const engine::prefab p = make_effect("blast", "explosion", -0.6f, [](engine::scene_object& o) {
        o.set_local_scale({1.6f, 1.6f, 1});  // the 32 px fireball covers about three blocks
        o.add_component<game::blast>();
        // The area lives 0.1 s on a child of its own, while the fireball plays on. Radius 0.56 at
        // this scale and the bomb's ×1.4: 1.25 units, into the eight blocks around (the nearest
        // corner of a diagonal one is 0.77 away) but short of the blocks two columns off (1.64),
        // so a bomb breaks its surroundings and sets off its neighbours.
        auto& area = o.add_child("area");
        // The child needs its own layer set, as the root of the effect is given none here.
        area.set_layer(layer::explosion);
        auto& col = area.add_component<engine::circle_collider>();
        col.set_radius(0.56f);
        col.set_trigger(true);
        area.add_component<game::blast_trigger>()._audio_bomb = "bomb";
    });
    return p;
}

// Unlike blast() this adds no area child and no collider, only the picture and its two components.
// With the shell's factor the scale comes to 2.5 × 0.4 = 1.
const engine::prefab& blast_effect() {
    static const engine::prefab p = make_effect("blast_effect", "shell_impact", -0.6f, [](engine::scene_object& o) {
        o.set_local_scale({2.5f, 2.5f, 1});  // the shell scales it by 0.4 again
        o.add_component<game::blast>();
        o.add_component<game::blast_little>()._audio_bomb_little = "bomb_little";
    });
    return p;
}

// A kind outside 0..4 falls back to the hat, so prop(-1) and prop(5) both return the first
// template. The names and the ids below must stay in the same order, or a prop would carry
// another's picture.
const engine::prefab& prop(int kind) {
    static const char* names[5] = {"prop_hat", "prop_blue", "prop_orange", "prop_purple", "prop_green"};
    static const engine::prefab props[5] = {
        make_prop(names[0], game::Prop_ID::hat),    make_prop(names[1], game::Prop_ID::blue),
        make_prop(names[2], game::Prop_ID::orange), make_prop(names[3], game::Prop_ID::purple),
        make_prop(names[4], game::Prop_ID::green),
    };
    return props[kind < 0 || kind > 4 ? 0 : kind];
}

// The text and ReadyGo must sit on the same object as the timeline, which looks both up there on
// each tick. The "3" is the first count, so the timeline only has to change it from 0.6 s on.
const engine::prefab& ready_go() {
    static const engine::prefab p{"ReadyGo", [](engine::scene_object& o) {
                                      o.set_local_position({0, 0.3f, -3});
                                      // The size of 14 is scaled by 0.1, so the digits appear at
                                      // about 1.4.
                                      o.set_local_scale({0.1f, 0.1f, 1});
                                      auto& t = o.add_component<engine::text_mesh>("3", 14.f);
                                      t.color = palette::white;
                                      t.order = 50;
                                      o.add_component<game::ReadyGo>();
                                      o.add_component<start_count_timeline>();
                                  }};
    return p;
}

const engine::prefab& evaluate_popup() {
    static const engine::prefab p = make_popup("evaluate", true);
    return p;
}

const engine::prefab& grade_popup() {
    static const engine::prefab p = make_popup("grade", false);
    return p;
}

// One still idle frame of player4 in a ghost colour, with no animator, so the pose stays frozen.
// Its order of 9 puts it just under the character's 10.
const engine::prefab& afterimage() {
    static const engine::prefab p{"player4_idol", [](engine::scene_object& o) {
                                      auto& s = o.add_component<engine::sprite_renderer>("player4_idle_0");
                                      s.color = palette::mage_ghost;
                                      s.order = 9;
                                      o.add_component<game::player4_idol>();
                                  }};
    return p;
}

// A coin is a solid body that lands and rests on things, unlike a prop, which is only a trigger.
// The touch that collects it belongs to the separate gold_area() template, attached below.
const engine::prefab& coin() {
    static const engine::prefab p{
        "gold", [](engine::scene_object& o) {
            o.set_tag("gold");
            o.set_layer(layer::coins);
            o.add_component<engine::sprite_renderer>("gold_coin_0").order = 14;
            o.add_component<engine::animator>(engine::animator_controller{{}, "gold_coin_spin"});
            auto& body = o.add_component<engine::rigid_body>();
            body.set_fixed_rotation(true);
            auto& col = o.add_component<engine::circle_collider>();
            // Its crush rays start 0.41 up and 0.392 to each side: a coin
            // this round keeps their starts outside any block beside it,
            // so only a block lying on it crushes it.
            col.set_radius(0.4f);
            // With its rotation fixed the coin cannot roll, so friction is what brings it to rest.
            // The blocks have none, which makes this value differ from theirs on purpose of
            // resting.
            col.set_friction(0.6f);
            col.set_bounciness(0.3f);
            auto& g = o.add_component<game::Gold>();
            g._money = "coin";
            g._smoke = &smoke();
            g._Gold_trigger = &gold_area();
        }};
    return p;
}

// Cloning this sets up a whole match. The banner is built before the controller because the
// controller is given a handle to the banner's clue. The templates go in as addresses, so nothing
// is cloned from them here.
const engine::prefab& match() {
    static const engine::prefab p{"Game", [](engine::scene_object& o) {
                                      auto& pool = o.add_component<game::object_pool>();
                                      o.add_component<feel::first_match_tips>();
                                      pool._evaluate = &evaluate_popup();
                                      pool._grade = &grade_popup();
                                      pool._player4_idol = &afterimage();

                                      // Positions add up down the chain banner, title, line,
                                      // backing: the title stands at 1.3 - 1.35 = -0.05 and the
                                      // line at -0.6, measured from the match object. Moving the
                                      // banner moves all of it.
                                      auto& banner = o.add_child("mode_banner");
                                      banner.set_local_position({0, 1.3f, -4});
                                      auto& sprite = banner.add_component<engine::sprite_renderer>("banner_sure");
                                      // The sprite, both texts and the backing all start hidden,
                                      // so a new match shows no banner until something turns each
                                      // of them on.
                                      sprite.visible = false;
                                      sprite.order = 40;
                                      auto& clue = banner.add_component<game::ModeClue>();
                                      clue.normal = "banner_Normal";
                                      clue.destroy = "banner_Destroy";
                                      clue.Make = "banner_Make";
                                      clue.tierce = "banner_tierce";
                                      clue.Big_Bang = "banner_Big_Bang";
                                      clue.crazy = "banner_crazy";
                                      clue.sure_to_normal = "banner_sure";
                                      clue.row = "banner_row";
                                      banner.add_component<engine::state_graph>(banner_behaviour());
                                      auto& title = banner.add_child("title");
                                      title.set_local_position({0, -1.35f, 0});
                                      auto& text = title.add_component<engine::text_mesh>("", 0.5f);
                                      text.visible = false;
                                      text.order = 41;
                                      // What the mode changes, the first few times it comes.
                                      auto& line = title.add_child("line");
                                      line.set_local_position({0, -0.55f, 0});
                                      auto& line_text = line.add_component<engine::text_mesh>("", 0.3f);
                                      line_text.color = palette::caption_line;
                                      line_text.visible = false;
                                      line_text.order = 41;
                                      auto& backing = line.add_child("backing");
                                      // Set apart from its text by 0.1 in depth and by an order of
                                      // 40 against 41, so the words stay readable on top.
                                      backing.set_local_position({0, 0, 0.1f});
                                      auto& backing_sr =
                                          backing.add_component<engine::sprite_renderer>("banner_line_backing");
                                      backing_sr.visible = false;
                                      backing_sr.order = 40;

                                      auto& d = o.add_component<game::game_controller>();
                                      d._audio_background_norml = "music_match";
                                      d._audio_background_mode = "music_special";
                                      d.spawn._red_cube = &block(Cube_ID::red);
                                      d.spawn._green_cube = &block(Cube_ID::green);
                                      d.spawn._yellow_cube = &block(Cube_ID::yellow);
                                      d.spawn._blue_cube = &block(Cube_ID::blue);
                                      d.spawn._gold_cube = &block(Cube_ID::gold);
                                      d.spawn._artillery_cube = &block(Cube_ID::artillery);
                                      d.spawn._bomb_cube = &block(Cube_ID::bomb);
                                      d.spawn._iron_cube = &block(Cube_ID::iron);
                                      // The numbers are the kinds of prop(), so _prop_hit receives
                                      // the hat.
                                      d.spawn._prop_hit = &prop(0);
                                      d.spawn._prop_blue = &prop(1);
                                      d.spawn._prop_orange = &prop(2);
                                      d.spawn._prop_purple = &prop(3);
                                      d.spawn._prop_green = &prop(4);
                                      d._Ready_go = &ready_go();
                                      // A handle and not a template address: the clue is a live
                                      // component of this clone, and each match has its own.
                                      d._mode_clue = engine::handle_of(&clue);
                                      d.mode_row_time = tuning::mode_row_time;
                                      d.spawn.cube_position_y = tuning::cube_position_y;
                                  }};
    return p;
}

// Templates are made one role at a time, when first asked for. A role outside the roster counts as
// role 1, so role 0 gives index 0. The returned reference stays valid because the array never
// moves its elements.
const engine::prefab& character(int role) {
    static std::array<engine::prefab, game::roster.size()> cache;
    const int i = role < 1 || role > int(cache.size()) ? 0 : role - 1;
    engine::prefab& made = cache[std::size_t(i)];
    // An empty build function marks a slot not filled yet; once it is set, later calls go straight
    // to the return.
    if (!made.build) {
        // hero_of counts from 1, while the array and roster[] count from 0, hence i + 1. The name
        // is copied into a string that the build function can keep.
        const std::string role_name(game::hero_of(i + 1).looks);
        made = {role_name, [i, role_name](engine::scene_object& o) {
                    o.set_layer(layer::character);
                    auto& s = o.add_component<engine::sprite_renderer>(role_name + "_idle_0");
                    s.order = 10;
                    // The order of the states matters. For i == 3 two of them ask for "fly", and
                    // only their place in the list tells them apart, so the special clip goes
                    // ahead of the general jump.
                    std::vector<engine::animator_state> states;
                    if (i == 2) states.push_back({role_name + "_attack", {"attack"}, {}});
                    if (i == 3) states.push_back({"player4_fly", {"fly"}, {}});
                    states.push_back({role_name + "_jump", {"fly"}, {}});
                    states.push_back({role_name + "_jump", {"leap"}, {}});
                    states.push_back({role_name + "_run", {"move"}, {}});
                    o.add_component<engine::animator>(engine::animator_controller{states, role_name + "_idle"});
                    auto& body = o.add_component<engine::rigid_body>();
                    body.set_fixed_rotation(true);
                    // Physics engines put resting bodies to sleep and stop simulating them; the
                    // character has to stay awake while standing still.
                    body.set_sleeping_allowed(false);
                    auto& col = o.add_component<engine::box_collider>();
                    col.set_size({tuning::player_width, tuning::player_height});
                    // Without friction the character does not stick to the side of a block when
                    // pushed against it in the air.
                    col.set_friction(0);
                    auto& p = o.add_component<game::player_move>();
                    // The id counts from 0, one less than the role: role 3 becomes 2.
                    p.Player_ID = game::player_ID(i);
                    p._audio_player_leap = "leap";
                    // Each character carries all four attack sounds and all three shots, whichever
                    // role it is, so only Player_ID, the looks and the states differ between
                    // roles.
                    p._audio_player1_attack = std::string(game::roster[0].attack_sound);
                    p._audio_player2_attack = std::string(game::roster[1].attack_sound);
                    p._audio_player3_attack = std::string(game::roster[2].attack_sound);
                    p._audio_player4_attack = std::string(game::roster[3].attack_sound);
                    p._audio_player_hrut = "player_hurt";
                    p._audio_player_die = "player_die";
                    p._audio_player_attacked = "player_attacked";
                    p._audio_player4_skill = "player4_skill";
                    p._finger_pad = &controls_layout();
                    p._player1_arms = &arms(1);
                    p._player2_arms = &arms(2);
                    p._player4_arms = &arms(4);
                    o.add_component<feel::hero_feedback>();
                }};
    }
    return made;
}

}  // namespace content::templates
