#include "content/main_scene.hpp"

#include <string>

#include "content/art/art.hpp"
#include "content/audio/sound.hpp"
#include "content/behaviours.hpp"
#include "frontend/celebrations.hpp"
#include "content/front_end.hpp"
#include "content/layers.hpp"
#include "content/templates.hpp"
#include "content/tuning.hpp"
#include "director/screen_fit.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/graph/state_graph.hpp"
#include "engine/physics/world.hpp"
#include "engine/render/assets.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"
#include "engine/render/palette.hpp"
#include "director/game_controller.hpp"
#include "frontend/button_controller.hpp"
#include "blocks/ground.hpp"
#include "player/life_time.hpp"
#include "progress/data_controller.hpp"
#include "shell/managers.hpp"

namespace content {

void register_assets() {
    static bool pictures_done = false;
    if (!pictures_done) {
        pictures_done = true;
        for (const auto& name : art::sprite_names()) {
            // Props are drawn at half scale by their own rule: their icons get bigger pixels. Coins
            // are 0.8 units across, as round as their collider.
            const bool prop = name.rfind("prop_", 0) == 0;
            const bool coin = name.rfind("gold_coin", 0) == 0;
            engine::assets::add_sprite(name, art::sprite(name), prop ? 8.f : coin ? 10.f : art::pixels_per_unit);
        }
        for (const auto& name : art::animation_names()) {
            const art::animation* a = art::find_animation(name);
            engine::assets::add_animation({name, a->frames, a->fps, a->loop});
        }
    }
    // Closing the audio frees its clips, so they are added again for each new device. The
    // effects are waited for (a few milliseconds, most often made by now); the music loops only
    // announce their lengths, and their sound follows when it is ready (deliver_music).
    for (const auto& name : sound::clip_names()) {
        if (engine::audio::has_clip(name)) continue;
        if (sound::is_music(name)) engine::audio::announce_clip(name, sound::length(name));
        else engine::audio::add_clip(name, sound::clip(name));
    }
    for (const auto& name : sound::foreground_clips()) engine::audio::set_foreground(name);
    deliver_music();
}

void deliver_music() {
    // Nothing to hear without a device: a headless run never makes the music at all.
    if (engine::audio::silent()) return;
    for (const auto& name : sound::clip_names()) {
        if (!sound::is_music(name) || engine::audio::clip_supplied(name)) continue;
        sound::start_making();
        if (sound::ready(name)) engine::audio::supply_clip(name, sound::clip(name));
    }
}

namespace {

/// Brings each music loop to the mixer once it has been made: the first screens show while it
/// is still being made, and it comes in a moment later.
class music_delivery : public engine::component {
public:
    void update() override { deliver_music(); }
};

void build_audio(engine::scene& s) {
    auto& o = s.create("Managers");
    auto& music = o.add_component<engine::audio_source>();
    music.set_volume(tuning::music_volume);
    music.set_loop(true);
    music.set_clip("music_menu");  // the menus' music, from the first frame
    music.play();
    auto& effects = o.add_component<engine::audio_source>();
    effects.set_volume(tuning::effects_volume);
    auto& audio = o.add_component<game::AudioManager>();
    audio._audio_background_source = engine::handle_of(&music);
    audio._audio_source = engine::handle_of(&effects);
    o.add_component<game::Managers>();
    o.add_component<music_delivery>();
}

void build_camera(engine::scene& s) {
    auto& o = s.create("Main Camera");
    o.set_position({0, 0, -10});
    auto& cam = o.add_component<engine::camera>();
    cam.background = palette::sky;
    o.add_component<game::camera_auto>();
    auto& graph = o.add_component<engine::state_graph>(camera_shake_behaviour());
    graph.set_vector("shake", {});
    graph.set_float("shake_time", 0);
}

void build_playfield(engine::scene& s) {
    auto& bg = s.create("background");
    bg.set_position({0, 0, 20});
    auto& backdrop = bg.add_component<engine::sprite_renderer>("background");
    backdrop.order = -100;
    backdrop.beyond_view = true;  // the bars beside or above the playfield show the night too
    bg.add_component<game::game_bg_auto>();

    auto& floor = s.create("floor");
    floor.set_layer(layer::floor);
    floor.set_position({0, tuning::floor_top - 0.3f, 0});
    floor.add_component<engine::box_collider>().set_size({14, 0.6f});
    floor.add_component<game::plane_trigger>();
    // The floor runs on past the view's sides, and the rock under it down past its bottom, so a
    // screen wider or taller than the view shows them to its edges.
    constexpr int tiles_beyond = 7;  // each side: enough for a 32:9 screen
    for (int i = -tiles_beyond; i < 14 + tiles_beyond; ++i)
        for (float y : {0.05f, -0.45f}) {
            auto& tile = floor.add_child("tile");
            tile.set_local_position({float(i) - 6.5f, y, 5});
            auto& sr = tile.add_component<engine::sprite_renderer>("floor_tile");
            sr.order = -10;
            sr.beyond_view = true;
        }
    auto& deep = floor.add_child("deep");
    // Its top edge under the lower row of tiles; four units deep, enough for a square screen.
    deep.set_local_position({0, -0.7f - 2.0f, 5});
    deep.set_local_scale({float(14 + 2 * tiles_beyond) * 16.f, 2, 1});  // one sprite pixel wide, two units tall
    auto& deep_sr = deep.add_component<engine::sprite_renderer>("floor_deep");
    deep_sr.order = -11;
    deep_sr.beyond_view = true;

    auto& boundary = s.create("boundary");
    boundary.set_layer(layer::boundary);
    auto wall = [&](const char* name, engine::vec2 pos, engine::vec2 size) {
        auto& w = boundary.add_child(name);
        w.set_layer(layer::boundary);
        w.set_position({pos.x, pos.y, 0});
        w.add_component<engine::box_collider>().set_size(size);
    };
    wall("left", {-tuning::wall_x - 0.5f, 0}, {1, 20});
    wall("right", {tuning::wall_x + 0.5f, 0}, {1, 20});
    wall("bottom", {0, tuning::floor_top - 2.5f}, {16, 1});
    wall("top", {0, 9}, {16, 1});
}

engine::scene_object& build_hud(engine::scene& s, game::data_controller& progress) {
    auto& hud = s.create("HUD");
    hud.add_component<engine::canvas>().sort_order = 10;
    // A band behind the bars and counters, so they stay readable whatever the pile under them.
    auto& band = hud.add_child("band");
    auto& band_rect = band.add_component<engine::ui_rect>();
    band_rect.anchor_min = {0, 1};
    band_rect.anchor_max = {1, 1};
    band_rect.pivot = {0.5f, 1};
    band_rect.size_delta = {0, 104};
    auto& band_image = band.add_component<engine::ui_image>("", palette::hud_band);
    band_image.raycast_target = false;
    band_image.bleed = true;  // across the whole top of a wider screen, and up to a taller one's top

    auto& score_box = hud.add_child("score");
    score_box.add_component<engine::ui_rect>().place({0.5f, 1}, {0, -16}, {420, 60});
    auto& score = score_box.add_component<engine::ui_text>("0", 48, palette::white);
    score.align = 0;

    auto& gold_box = hud.add_child("gold");
    gold_box.add_component<engine::ui_rect>().place({1, 1}, {-230, -20}, {200, 48});
    auto& gold = gold_box.add_component<engine::ui_text>("0", 36, palette::gold);
    gold.align = -1;
    auto& coin = hud.add_child("gold_icon");
    coin.add_component<engine::ui_rect>().place({1, 1}, {-438, -24}, {40, 40});
    coin.add_component<engine::ui_image>("icon_gold");

    // The health bar: a trailing bar behind the bar itself, both shrinking towards the left.
    auto& health = hud.add_child("health");
    health.add_component<engine::ui_rect>().place({0, 1}, {64, -24}, {360, 44});
    health.add_component<engine::ui_image>("bar_back");
    auto& heart = health.add_child("heart");
    heart.add_component<engine::ui_rect>().place({0, 0.5f}, {-22, 0}, {48, 48}).pivot = {0.5f, 0.5f};
    heart.add_component<engine::ui_image>("heart");
    auto bar = [&](const char* name, const char* sprite) -> engine::ui_rect& {
        auto& b = health.add_child(name);
        auto& r = b.add_component<engine::ui_rect>();
        r.anchor_min = {0, 0};
        r.anchor_max = {1, 1};
        r.pivot = {0, 0.5f};
        r.size_delta = {-28, -20};
        r.anchored_position = {14, 0};
        b.add_component<engine::ui_image>(sprite);
        return r;
    };
    auto& red = bar("red", "bar_trail");
    auto& green = bar("green", "bar_fill");
    heart.set_parent(&health);  // drawn over the bars
    auto& life = health.add_component<game::Life_time>();
    life._Green = engine::handle_of(&green);
    life._Red = engine::handle_of(&red);

    progress._score_text = engine::handle_of(&score);
    progress._money_text_hud = engine::handle_of(&gold);
    return hud;
}

/// What a busy match makes and unmakes (blocks, coins, smoke, blasts, sparks, shots, pop-ups,
/// afterimages, props), made once while the scene loads and unmade again: their memory is
/// recycled (engine/core/recycle.hpp), so the matches find it ready and a block, a coin or a
/// shot costs no trip to the heap, not even in the first match. Made under a switched-off
/// holder: nothing of it wakes, touches the physics or draws a random number.
void warm_match_memory(engine::scene& s) {
    auto& holder = s.create("match_memory");
    holder.set_active(false);
    auto make = [&](const engine::prefab& p, int count) {
        for (int i = 0; i < count; ++i) s.instantiate(p, &holder);
    };
    using game::Cube_ID;
    for (Cube_ID id : {Cube_ID::green, Cube_ID::yellow, Cube_ID::blue, Cube_ID::red}) make(templates::block(id), 24);
    for (Cube_ID id : {Cube_ID::artillery, Cube_ID::gold, Cube_ID::bomb, Cube_ID::iron}) make(templates::block(id), 12);
    make(templates::coin(), 48);
    make(templates::smoke(), 24);
    make(templates::blast(), 8);
    make(templates::blast_effect(), 8);
    make(templates::spark(), 16);
    for (int role : {1, 2, 4}) make(templates::arms(role), 12);
    make(templates::evaluate_popup(), 24);
    make(templates::grade_popup(), 24);
    make(templates::afterimage(), 16);
    for (int kind = 0; kind < 5; ++kind) make(templates::prop(kind), 3);
    s.destroy(holder);
}

}  // namespace

void build_main_scene(engine::scene& s) {
    register_assets();
    apply_layer_matrix(s.physics());
    build_audio(s);
    build_camera(s);
    build_playfield(s);
    auto& keeper = s.create("data_controller");
    auto& progress = keeper.add_component<game::data_controller>();
    build_front_end(s, progress, build_hud(s, progress));
    s.create("menu_sounds").add_component<game::menu_sounds>();
    warm_match_memory(s);
}

void quick_play(engine::scene& s, int role, const game::board_layout* board) {
    auto* owner = s.find("game_controller");
    auto* front = owner ? owner->get_component<game::button_controller>() : nullptr;
    if (!front) return;
    front->quick_play(role);
    if (game::game_controller* director = front->__game.get(); director && board) director->opening_board = *board;
}

void quick_daily(engine::scene& s, int role, const game::daily_date& date) {
    auto* owner = s.find("game_controller");
    auto* front = owner ? owner->get_component<game::button_controller>() : nullptr;
    if (!front) return;
    front->daily.pending = date;
    quick_play(s, role);
}

void watch_best_run(engine::scene& s) {
    auto* owner = s.find("game_controller");
    if (auto* front = owner ? owner->get_component<game::button_controller>() : nullptr) front->watch_best_run();
}

}  // namespace content
