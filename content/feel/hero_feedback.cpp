/*
 * Watches the hero's life and liveness frame by frame and turns changes into pictures. A drop in
 * life starts a timer that fades a red copy of the hero's sprite and spawns a rising number. The
 * first frame with the hero not live hides its sprite and hands the scene to a separate throe
 * object, which moves the stars as well as itself. The number and the throe run on their own
 * clocks and destroy their own objects.
 */
#include "content/feel/hero_feedback.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/render/palette.hpp"
#include "player/player_move.hpp"

namespace content::feel {

namespace {

// The colours of pain: the flash over the hero, and the number that rises from it.

// Flash opacity over its 0.34 s: two sharp blinks, then a fade.
float flash_alpha(double since) {
    // For example, 0.28 s after the hit gives 0.7 * (1 - 0.06 / 0.12) = 0.35, and the fade reaches
    // 0 at 0.34 s, the length of the flash.
    if (since < 0.08) return 0.85f;
    if (since < 0.14) return 0.f;
    if (since < 0.22) return 0.7f;
    return float(std::max(0.0, 0.7 * (1.0 - (since - 0.22) / 0.12)));
}

void copy_look(const engine::sprite_renderer& from, engine::sprite_renderer& to) {
    // The sprite is set only when it differs, as this runs on every visible frame of the flash.
    if (to.sprite() != from.sprite()) to.set_sprite(from.sprite());
    to.flip_x = from.flip_x;
    to.flip_y = from.flip_y;
}

}  // namespace

void hero_feedback::start() {
    // Starting from the current life keeps the first update from showing a hit. Without a hero it
    // stays at -1, which no ordinary life value falls below.
    if (auto* hero = object().get_component<game::player_move>()) last_life_ = hero->life_time;
    auto& o = object().add_child("hurt_flash");
    auto& s = o.add_component<engine::sprite_renderer>();
    s.order = 11;  // over the hero
    s.visible = false;
    overlay_ = o.self();
}

void hero_feedback::update() {
    auto* hero = object().get_component<game::player_move>();
    if (!hero) return;
    // Losses within one frame add up to one number, and healing only moves the remembered life up.
    // This comes before the death check, so a fatal hit still gets its number.
    if (hero->life_time < last_life_ && !died_) show_hit(last_life_ - hero->life_time);
    last_life_ = hero->life_time;
    if (!hero->is_live && !died_) show_death();

    auto* mine = object().get_component<engine::sprite_renderer>();
    auto* flash = overlay_ ? overlay_->get_component<engine::sprite_renderer>() : nullptr;
    if (!flash || !mine) return;
    flash_left_ = std::max(0.0, flash_left_ - frame_time());
    // Death cuts the flash short, since the hero's own sprite is hidden by then.
    flash->visible = flash_left_ > 0 && !died_;
    if (!flash->visible) return;
    copy_look(*mine, *flash);
    engine::color c = palette::hurt_red;
    c.a = flash_alpha(flash_seconds - flash_left_);
    flash->color = c;
}

void hero_feedback::show_hit(int loss) {
    // A new hit during a flash restarts it from the first blink, while its number is a separate
    // object beside the earlier one.
    flash_left_ = flash_seconds;
    auto& n = owner_scene().create("damage_number");
    const auto p = object().position();
    n.set_position({p.x, p.y + 0.75f, -1.5f});
    std::string text = "-";
    text += std::to_string(loss);
    auto& t = n.add_component<engine::text_mesh>(std::move(text), 0.42f);
    t.color = palette::number_red;
    t.order = 30;
    n.add_component<damage_number>();
}

void hero_feedback::show_death() {
    // Set before the sprite check, so that a hero without a sprite does not come back here every
    // frame.
    died_ = true;
    auto* mine = object().get_component<engine::sprite_renderer>();
    if (!mine) return;
    auto& g = owner_scene().create("hero_throe");
    g.set_position(object().position());
    auto& s = g.add_component<engine::sprite_renderer>();
    copy_look(*mine, s);
    s.order = 12;
    auto& throe = g.add_component<death_throe>();
    throe.facing = mine->flip_x ? -1.f : 1.f;
    // Eight stars burst from where the hero stood.
    for (int i = 0; i < 8; ++i) {
        auto& star = owner_scene().create("throe_star");
        star.set_position({object().position().x, object().position().y, -1.2f});
        star.set_local_scale({0.7f, 0.7f, 1});
        auto& ss = star.add_component<engine::sprite_renderer>("spark_1");
        ss.order = 13;
        ss.color = i % 2 ? palette::spark_yellow : palette::spark_orange;
        // The throe keeps handles, in ring order, because a star's index decides its direction.
        throe.stars.push_back(star.self());
    }
    mine->visible = false;  // the throe stands in for the hero from now on
}

void death_throe::update() {
    const double dt = frame_time();
    t_ += dt;
    auto* s = object().get_component<engine::sprite_renderer>();
    const auto start = object().position();
    // 0 - 0.35 s: it flashes white and red where it stood.
    if (t_ < 0.35) {
        // Colours swap every 0.07 s, starting with white: red from 0.07 s, white again from 0.14
        // s.
        if (s) s->color = int(t_ / 0.07) % 2 ? palette::hurt_red : palette::white;
    } else if (s) {
        // Then it hops up, turns and falls out of sight, fading at the end.
        const double k = t_ - 0.35;
        // Upward speed starts at 6 and drops by 22 each second, so the hop peaks about 0.27 s in,
        // some 0.8 units up, and then turns into the fall.
        const double step_y = (6.0 - 22.0 * k) * dt;
        object().set_position({start.x + float(0.8 * dt) * facing, start.y + float(step_y), start.z});
        object().set_local_rotation(engine::quat::about_z(float(-facing * 540.0 * k)));
        s->color =
            palette::with_alpha(palette::white, float(std::clamp((hero_feedback::throe_seconds - t_) / 0.4, 0.0, 1.0)));
    }
    // The stars fly out in a ring, slowing and fading.
    for (std::size_t i = 0; i < stars.size(); ++i) {
        auto* star = stars[i].get();
        if (!star) continue;
        // Eight stars sit 45 degrees apart. The list keeps its size when stars are destroyed, so
        // the angles never shift.
        const double angle = 6.2831853 * double(i) / double(stars.size()) + 0.3;
        // The decay limits a star's whole flight to about 4.5 / 3 = 1.5 units.
        const double speed = 4.5 * std::exp(-3.0 * t_);
        const auto p = star->position();
        star->set_position({p.x + float(std::cos(angle) * speed * dt), p.y + float(std::sin(angle) * speed * dt), p.z});
        star->set_local_rotation(engine::quat::about_z(float(360.0 * t_)));
        if (auto* ss = star->get_component<engine::sprite_renderer>())
            ss->color.a = float(std::clamp(1.0 - t_ / 0.9, 0.0, 1.0));
        if (t_ >= 0.9) star->destroy();
    }
    // Checked after the star loop, so even one very long frame removes the stars before their
    // owner goes.
    if (t_ >= hero_feedback::throe_seconds) object().destroy();
}

void damage_number::update() {
    t_ += frame_time();
    const auto p = object().position();
    // The climb slows evenly, covering about 0.43 units in 0.8 s; the clamp stops a long frame
    // from pulling the number down.
    object().set_position({p.x, p.y + float(0.9 * frame_time() * std::max(0.0, 1.0 - t_)), p.z});
    if (auto* t = object().get_component<engine::text_mesh>())
        t->color.a = float(std::clamp((0.8 - t_) / 0.3, 0.0, 1.0));
    if (t_ >= 0.8) object().destroy();
}

}  // namespace content::feel
