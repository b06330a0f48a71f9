/*
 * Draws the front end's short celebrations and plays the menus' small sounds. The builders add the
 * widgets once, fully transparent and not blocking input, then attach a component whose update
 * drives their alpha, scale and colours from its own timer. The ribbon is started by a call,
 * celebrate_new_best, which finds it by name. The hero unlock and the menu sounds are not told of
 * anything: they compare counters and states with the copies kept from the frame before and act on
 * a difference.
 */
#include "frontend/celebrations.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "frontend/ui_kit.hpp"
#include "engine/ui/focus.hpp"
#include "engine/ui/group_opacity.hpp"
#include "engine/render/palette.hpp"
#include "frontend/button_controller.hpp"
#include "player/roster.hpp"
#include "progress/data_controller.hpp"
#include "shell/advert.hpp"
#include "shell/managers.hpp"

namespace game {

namespace {

void play(const char* clip) {
    if (auto* audio = Managers::_Audio.get()) audio->Play_sound(clip);
}

// A pop from nothing to full size over `length` seconds, overshooting a little on the way.
float pop(double t, double length) {
    if (t >= length) return 1;
    // k runs from -1 to 0, so the cubic starts at 0 and ends at 1. In between it peaks at about
    // 1.10 near 58% of the length: a pop of 0.45 s is largest at about 0.26 s. A negative t reads
    // as 0.
    const double k = std::max(0.0, t / length) - 1, c1 = 1.70158, c3 = c1 + 1;
    return float(1 + c3 * k * k * k + c1 * k * k);
}

engine::group_opacity& hidden_layer(engine::scene_object& o) {
    auto& fade = o.add_component<engine::group_opacity>(0.f);
    fade.blocks_input = false;
    fade.interactable = false;
    return fade;
}

// Four sparkles around a centre, twinkling in turn.
void add_sparkles(engine::scene_object& parent, engine::vec2 half_span) {
    const engine::vec2 at[] = {{-half_span.x, half_span.y},
                               {half_span.x, half_span.y * 0.6f},
                               {-half_span.x * 0.8f, -half_span.y},
                               {half_span.x * 0.9f, -half_span.y * 0.8f}};
    for (int i = 0; i < 4; ++i)
        ui_kit::picture(parent, "sparkle" + std::to_string(i), "spark_1", {0.5f, 0.5f}, at[i], {34, 34});
}

void twinkle(engine::scene_object& parent, double t) {
    for (int i = 0; i < 4; ++i)
        if (auto* s = parent.find_child("sparkle" + std::to_string(i)))
            if (auto* img = s->get_component<engine::ui_image>())
                img->colour.a = float(std::clamp(std::sin(t * 9.0 + i * 1.7) * 0.5 + 0.5, 0.0, 1.0));
}

}  // namespace

// --- a new best ---------------------------------------------------------------------------------

void add_new_best_ribbon(engine::scene_object& window) {
    auto& r = window.add_child("new_best");
    r.add_component<engine::ui_rect>().place({0.5f, 1}, {0, 44}, {500, 78});  // on the window's top edge
    hidden_layer(r);
    r.add_component<engine::ui_image>("", palette::ribbon);
    ui_kit::picture(r, "left", "icon_trophy", {0, 0.5f}, {18, 0}, {48, 48});
    ui_kit::picture(r, "right", "icon_trophy", {1, 0.5f}, {-18, 0}, {48, 48});
    ui_kit::label(r, "text", "NEW BEST!", 50, {0.5f, 0.5f}, {0, 0}, {340, 70}, palette::title);
    add_sparkles(r, {280, 44});
    r.add_component<new_best_ribbon>();
}

// The text must be a direct child of the window that holds the ribbon; with no parent, or no
// ribbon there, nothing happens.
void celebrate_new_best(engine::scene_object& best_text) {
    auto* window = best_text.parent();
    auto* r = window ? window->find_child("new_best") : nullptr;
    if (auto* ribbon = r ? r->get_component<new_best_ribbon>() : nullptr) ribbon->celebrate();
}

void new_best_ribbon::celebrate() {
    t_ = 0;
    play("new_best");
}

void new_best_ribbon::on_disable() {
    // Below 0 is idle, and update then returns at once, so the alpha has to be cleared here or the
    // ribbon would still be there when the panel opens again.
    t_ = -1;
    if (auto* f = object().get_component<engine::group_opacity>()) f->alpha = 0;
}

void new_best_ribbon::update() {
    if (t_ < 0) return;
    t_ += frame_time();
    const float s = pop(t_, pop_seconds);
    object().set_local_scale({s, s, 1});
    if (auto* f = object().get_component<engine::group_opacity>()) f->alpha = float(std::min(1.0, t_ / 0.1));
    // White for the first half of each 0.36 s and the title colour for the second: t_ = 0.4 leaves
    // 0.04 and gives white, 0.2 gives the title colour. After sparkle_seconds the text stays in
    // the title colour.
    if (auto* text = object().find_child("text"))
        if (auto* t = text->get_component<engine::ui_text>())
            t->colour = std::fmod(t_, 0.36) < 0.18 && t_ < sparkle_seconds ? palette::white : palette::title;
    twinkle(object(), t_);
}

// --- a hero unlocked by a video -------------------------------------------------------------------

void add_unlock_feel(engine::scene_object& roles_screen) {
    auto& root = roles_screen.add_child("unlock_feel");
    root.add_component<engine::ui_rect>().stretch();

    auto& wait = root.add_child("waiting");
    wait.add_component<engine::ui_rect>().place({0.5f, 0.5f}, {0, 30}, {560, 120});
    hidden_layer(wait);
    wait.add_component<engine::ui_image>("", palette::shade);
    ui_kit::picture(wait, "icon", "icon_video", {0, 0.5f}, {30, 0}, {64, 64});
    ui_kit::label(wait, "text", "WAITING FOR THE VIDEO", 32, {0.5f, 0.5f}, {40, 14}, {440, 44}, palette::text);
    ui_kit::label(wait, "dots", "", 40, {0.5f, 0.5f}, {40, -26}, {440, 40}, palette::gold);

    auto& joy = root.add_child("welcome");
    joy.add_component<engine::ui_rect>().place({0.5f, 0.5f}, {0, 30}, {640, 330});
    hidden_layer(joy);
    auto& back = joy.add_child("back");
    back.add_component<engine::ui_rect>().stretch(6);
    back.add_component<engine::ui_image>("", palette::window_back);
    ui_kit::frame(joy, "ui_panel");
    ui_kit::picture(joy, "portrait", "portrait_player2", {0.5f, 1}, {0, -24}, {176, 176}).preserve_aspect = true;
    ui_kit::label(joy, "title", "", 44, {0.5f, 0}, {0, 74}, {600, 56}, palette::title);
    ui_kit::label(joy, "sub", "is yours to play!", 28, {0.5f, 0}, {0, 34}, {600, 40}, palette::text);
    add_sparkles(joy, {230, 120});
    root.add_component<unlock_feel>();
}

// Takes the present counter and flags as already seen, so neither a request made nor a hero
// unlocked while the screen was away starts anything. Missing data counts as locked.
void unlock_feel::snapshot() {
    requests_ = AndroidAdmobAPI::unlock_requests;
    const auto* keeper = owner_scene().find("data_controller");
    const auto* d = keeper ? keeper->get_component<data_controller>() : nullptr;
    for (std::size_t i = 0; i < 4; ++i) unlocked_[i] = d && i < d->players.size() ? d->players[i] : 0;
}

void unlock_feel::on_enable() {
    snapshot();
    waiting_ = celebrating_ = 0;
    for (const char* part : {"waiting", "welcome"})
        if (auto* o = object().find_child(part))
            if (auto* f = o->get_component<engine::group_opacity>()) f->alpha = 0;
}

void unlock_feel::update() {
    const double dt = frame_time();
    t_ += dt;
    // A counter shows a second request for the same role too, which the role number alone would
    // not. last_unlock_request counts from 0 and roles from 1, so 2 means role 3. A new request
    // also ends a running celebration, since both are timed by t_.
    if (AndroidAdmobAPI::unlock_requests != requests_) {
        requests_ = AndroidAdmobAPI::unlock_requests;
        waiting_ = AndroidAdmobAPI::last_unlock_request + 1;
        celebrating_ = 0;
        t_ = 0;
    }
    // A hero that has just come.
    const auto* keeper = owner_scene().find("data_controller");
    const auto* d = keeper ? keeper->get_component<data_controller>() : nullptr;
    for (std::size_t i = 0; d && i < 4 && i < d->players.size(); ++i) {
        // Only the hero a video was asked for is celebrated (the flags also fill in at the start).
        if (d->players[i] && !unlocked_[i] && waiting_ == int(i) + 1) {
            // Setting one and clearing the other keeps the two states apart, and it spends the
            // request, so one request celebrates one hero.
            celebrating_ = int(i) + 1;
            waiting_ = 0;
            t_ = 0;
            play("unlock");
            if (auto* joy = object().find_child("welcome")) {
                if (auto* p = joy->find_child("portrait"))
                    p->get_component<engine::ui_image>()->set_sprite("portrait_player" + std::to_string(i + 1));
                const std::string name(hero_of(int(i) + 1).name);
                if (auto* title = joy->find_child("title"))
                    title->get_component<engine::ui_text>()->set_text("THE " + name + " JOINS YOU!");
                // The cast matters: tolower is undefined for a negative char.
                std::string lower = name;
                for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
                if (auto* sub = joy->find_child("sub"))
                    sub->get_component<engine::ui_text>()->set_text("The " + lower + " is yours to play!");
            }
        }
        // Recorded whether celebrated or not, so a flag that fills in without a request is not
        // taken for news at a later one.
        unlocked_[i] = d->players[i];
    }
    if (waiting_ && t_ > wait_seconds)
        waiting_ = 0;  // no answer: the sign gives up (a late
            // answer still unlocks, uncelebrated)
    if (celebrating_ && t_ > celebrate_seconds) celebrating_ = 0;

    if (auto* wait = object().find_child("waiting")) {
        if (auto* f = wait->get_component<engine::group_opacity>()) f->alpha = waiting_ ? 1.f : 0.f;
        if (auto* dots = wait->find_child("dots")) {
            static const char* const steps[] = {"\xe2\x97\x8f \xc2\xb7 \xc2\xb7", "\xc2\xb7 \xe2\x97\x8f \xc2\xb7",
                                                "\xc2\xb7 \xc2\xb7 \xe2\x97\x8f"};
            dots->get_component<engine::ui_text>()->set_text(steps[int(t_ / 0.25) % 3]);
        }
    }
    if (auto* joy = object().find_child("welcome")) {
        // Opaque until 0.3 s before the end, then fading: at t_ = 2.45 half is left.
        const double fade_out = std::clamp((celebrate_seconds - t_) / 0.3, 0.0, 1.0);
        if (auto* f = joy->get_component<engine::group_opacity>()) f->alpha = celebrating_ ? float(fade_out) : 0.f;
        const float s = celebrating_ ? pop(t_, 0.4) : 1.f;
        joy->set_local_scale({s, s, 1});
        twinkle(*joy, t_);
    }
}

// --- the menus' small sounds ----------------------------------------------------------------------

void menu_sounds::update() {
    // The first update only stores the starting values; without started_, focus moves counted
    // before it would click at once. Several moves within a frame make one click.
    const std::uint64_t moves = engine::focus_moves();
    if (started_ && moves != moves_) play("focus");
    moves_ = moves;
    const auto* owner = owner_scene().find("game_controller");
    const auto* front = owner ? owner->get_component<button_controller>() : nullptr;
    using state = button_controller::screen_state;
    const bool paused = front && front->state() == state::paused;
    if (started_ && paused && !paused_) play("pause_on");
    // Needs the state playing, so a paused match that is left for another screen makes no resume
    // sound.
    if (started_ && !paused && paused_ && front && front->state() == state::playing) play("pause_off");
    paused_ = paused;
    started_ = true;
}

}  // namespace game
