/*
 * Drives two kinds of floating text, a praise word and a score number. show sets the text,
 * show_over starts a fade sequence that lowers alpha frame by frame, and the fade ends by
 * deactivating the object, which makes it idle for a pool. While active, each one also pushes
 * itself away from nearby texts on update.
 */
#include "progress/popups.hpp"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/graph/state_graph.hpp"
#include "progress/number_format.hpp"

namespace game {

// The list is static and shared by all pop-ups, so this function must not be entered again while
// it is looping.
void keep_texts_apart(engine::scene_object& self) {
    static std::vector<engine::scene_object*> texts;  // kept between calls: a pop-up allocates nothing
    self.owner_scene().find_all_with_tag("text", texts);
    for (auto* other : texts) {
        // Read afresh for each neighbour, because an earlier push may already have moved this
        // text.
        const engine::vec3 here = self.position();
        const engine::vec3 there = other->position();
        const float dx = here.x - there.x, dy = here.y - there.y;
        const float d = std::sqrt(dx * dx + dy * dy);
        // A distance of 0 covers the text meeting itself in the list, and also prevents dividing
        // by zero below. At (0.6, 0) with a neighbour at (0, 0), d is 0.6 and an unrotated text
        // moves to (1.6, 0).
        if (d >= 1 || d == 0) continue;
        // One unit along its own axes, away from the other text.
        const engine::vec3 step = self.rotation().rotate({dx / d, dy / d, 0});
        self.set_position(here + step);
    }
}

void evaluate::awake() {
    // Makes show_over callable by name with a text argument; an empty argument means half a
    // second.
    expose("show_over", [this](const std::string& t) { show_over(t.empty() ? 0.5f : std::stof(t)); });
}

void evaluate::on_enable() {
    if (!_textmesh) _textmesh = engine::handle_of(object().get_component<engine::text_mesh>());
}

void evaluate::show(int number) {
    if (!_textmesh) _textmesh = engine::handle_of(object().get_component<engine::text_mesh>());
    if (auto* t = _textmesh.get()) t->text = praise_word(number);
}

void evaluate::show_over(float time) { start_sequence(fade(time), "show_over"); }

engine::sequence evaluate::fade(float time) {
    // The previous fade left alpha at 0, so a reused object must be made opaque again first.
    if (auto* t = _textmesh.get()) t->color.a = 1;
    double elapsed = 0;
    while (elapsed / double(time) < 1) {
        elapsed += frame_time();
        if (auto* t = _textmesh.get())
            t->color.a = engine::lerp(1.f, 0.f, engine::clamp01(float(elapsed / double(time))));
        co_await engine::next_frame();
    }
    // The graph is told before the object is switched off, while it is still active.
    if (auto* g = object().get_component<engine::state_graph>()) g->send("start");
    object().set_active(false);
}

void evaluate::update() { keep_texts_apart(object()); }

void grade::awake() {
    expose("show_over", [this](const std::string& t) { show_over(t.empty() ? 0.5f : std::stof(t)); });
}

void grade::on_enable() {
    if (!_textmesh) _textmesh = engine::handle_of(object().get_component<engine::text_mesh>());
    if (!opaque_once_) {
        opaque_once_ = true;
        if (auto* t = _textmesh.get()) t->color.a = 1;
    }
}

void grade::show(float score) {
    if (!_textmesh) _textmesh = engine::handle_of(object().get_component<engine::text_mesh>());
    if (auto* t = _textmesh.get()) {
        char buf[32];
        // lround takes halves away from zero, so 12.5 shows as "+13".
        std::snprintf(buf, sizeof buf, "+%ld", long(std::lround(double(score))));
        t->text = buf;
    }
}

void grade::show_over(float time) { start_sequence(fade(time), "show_over"); }

engine::sequence grade::fade(float time) {
    double elapsed = 0;
    while (elapsed / double(time) < 1) {
        elapsed += frame_time();
        if (auto* t = _textmesh.get())
            t->color.a = engine::lerp(1.f, 0.f, engine::clamp01(float(elapsed / double(time))));
        co_await engine::next_frame();
    }
    object().set_active(false);
}

void grade::update() { keep_texts_apart(object()); }

}  // namespace game
