#include "content/feel/tips.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "blocks/cube.hpp"
#include "progress/saved_keys.hpp"
#include "frontend/ui_kit.hpp"
#include "player/playfield.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/input/input_state.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/group_opacity.hpp"
#include "engine/render/palette.hpp"
#include "player/player_move.hpp"
#include "progress/data_controller.hpp"

namespace content::feel {

namespace keys = game::saved_keys;

namespace {

const std::array<tip_line, tip_count> tips{{
    {tip_id::chain, "chain", "cube_red_cracked", "A hit reaches the whole chain of one colour.",
     "Blocks crack first, then break."},
    {tip_id::jump, "jump", "button_jump", "You can only jump from blocks.", "Land on one to jump again."},
    {tip_id::deadly, "deadly", "cube_iron", "The burning floor, iron blocks and shells kill!",
     "Keep to the coloured blocks."},
    {tip_id::gold, "gold", "gold_coin", "Gold blocks break into coins.", "Touch them for 2 gold each."},
    {tip_id::power, "power", "prop_orange", "Chains of 5 or more drop a power-up.", "9 or more heal you."},
}};

// When several are due at once: what kills first, then what is on screen, then the rest.
constexpr tip_id tried_in_order[] = {tip_id::deadly, tip_id::chain, tip_id::gold, tip_id::power, tip_id::jump};

// s; quiet before the first tip (the start count), and between two tips.
constexpr double first_tip_after = 3.0, between_tips = 1.5;
// s; when a tip's moment has not come by itself, it comes at this match time.
constexpr double chain_by = 5.0, jump_by = 14.0, deadly_by = 20.0;
// s; fades.
constexpr double fade_in = 0.2, fade_out = 0.3;
// The panel, canvas units: centred, low enough to leave the top rows where blocks arrive in
// sight and above the first match's floor rows (the hero behind it sees through it).
constexpr float panel_w = 780, panel_h = 88, panel_top = 400;
// Its opacity while the hero is behind it.
constexpr double see_through = 0.15;

int bit(tip_id id) { return 1 << int(id); }

}  // namespace

const tip_line& tip(tip_id id) { return tips[std::size_t(id)]; }

void first_match_tips::start() {
    auto& store = engine::settings();
    if (store.has_key(keys::tips_seen.name)) {
        seen_ = store.get_int(keys::tips_seen.name, keys::tips_seen.fallback);
    } else {
        // A save that has scored before the tips came is a player's who needs none.
        seen_ = store.get_int(keys::best_score.name, 0) > 0 ? keys::tips_seen.highest : keys::tips_seen.fallback;
        store.set_int(keys::tips_seen.name, seen_);
    }
    if (auto* front = owner_scene().find("data_controller"))
        if (auto* d = front->get_component<game::data_controller>()) start_score_ = d->score;

    auto& root = owner_scene().create("tips");
    root.add_component<engine::canvas>().sort_order = 25;  // under the pause and game-over windows
    canvas_ = root.self();
    auto& panel = root.add_child("panel");
    panel.add_component<engine::ui_rect>().place({0.5f, 0}, {0, panel_top - panel_h}, {panel_w, panel_h});
    auto& fade = panel.add_component<engine::group_opacity>(0.f);
    fade.blocks_input = false;  // a tap goes on to whatever is under it, and takes the tip away
    fade.interactable = false;
    panel.add_component<engine::ui_image>("", palette::shade);
    icon_ = handle_of(&game::ui_kit::picture(panel, "icon", "cube_red", {0, 0.5f}, {28, 0}, {52, 52}));
    headline_ = handle_of(
        &game::ui_kit::label(panel, "headline", "", 26, {0, 0.5f}, {104 + 320, 17}, {640, 38}, palette::title, -1));
    detail_ = handle_of(
        &game::ui_kit::label(panel, "detail", "", 24, {0, 0.5f}, {104 + 320, -19}, {640, 34}, palette::text, -1));
    for (auto* t : {headline_.get(), detail_.get()})
        if (t) t->object().get_component<engine::ui_rect>()->pivot = {0.5f, 0.5f};
    panel.set_active(false);
    panel_ = panel.self();
    fade_ = handle_of(&fade);
    sound_ = handle_of(&root.add_component<engine::audio_source>());
}

void first_match_tips::on_destroy() {
    if (auto* c = canvas_.get()) c->destroy();
}

bool first_match_tips::due(tip_id id) {
    auto* hero_obj = owner_scene().find("player");
    auto* hero = hero_obj ? hero_obj->get_component<game::player_move>() : nullptr;
    if (!hero || !hero->is_live) return false;
    switch (id) {
        case tip_id::chain: {
            if (time_ >= chain_by) return true;
            owner_scene().find_all_with_tag("cube", found_);
            return std::any_of(found_.begin(), found_.end(), [](engine::scene_object* o) {
                const auto* c = o->get_component<game::cube>();
                return c && c->life_time < c->life_time_shangxian;
            });
        }
        case tip_id::jump: return time_ >= jump_by || hero->leaping();
        case tip_id::deadly: {
            if (time_ >= deadly_by) return true;
            // An iron block or a shell has come, or the floor shows through a gap in the bottom row.
            owner_scene().find_all_with_tag("cube", found_);
            int bottom = 0;
            for (auto* o : found_) {
                const auto* c = o->get_component<game::cube>();
                if (!c) continue;
                if (c->cube_ID == game::Cube_ID::iron || c->cube_ID == game::Cube_ID::artillery) return true;
                if (o->position().y < game::playfield::floor_row_y + 0.5f) ++bottom;
            }
            return bottom < game::playfield::columns;
        }
        case tip_id::gold: {
            owner_scene().find_all_with_tag("cube", found_);
            return std::any_of(found_.begin(), found_.end(), [](engine::scene_object* o) {
                const auto* c = o->get_component<game::cube>();
                return c && c->cube_ID == game::Cube_ID::gold;
            });
        }
        case tip_id::power: {
            if (owner_scene().find_with_tag("prop")) return true;
            auto* d_obj = owner_scene().find("data_controller");
            auto* d = d_obj ? d_obj->get_component<game::data_controller>() : nullptr;
            return d && d->score > start_score_;
        }
        case tip_id::count: break;
    }
    return false;
}

void first_match_tips::show(const tip_line& t) {
    shown_ = &t;
    shown_for_ = 0;
    going_ = false;
    seen_ |= bit(t.id);
    engine::settings().set_int(keys::tips_seen.name, seen_);  // once shown, never again
    if (auto* i = icon_.get()) i->set_sprite(t.icon);
    if (auto* h = headline_.get()) h->set_text(t.headline);
    if (auto* d = detail_.get()) d->set_text(t.detail);
    if (auto* p = panel_.get()) p->set_active(true);
    if (auto* s = sound_.get()) s->play_one_shot("tip", 0.7f);
}

void first_match_tips::hide() {
    if (shown_ && !going_) going_ = true;
}

first_match_tips::area first_match_tips::panel_area() const {
    if (!shown_) return {};
    return {640 - panel_w / 2, panel_top - panel_h, 640 + panel_w / 2, panel_top};
}

bool first_match_tips::banner_showing() const {
    const auto* banner = object().find_child("mode_banner");
    const auto* picture = banner ? banner->get_component<engine::sprite_renderer>() : nullptr;
    return picture && picture->visible;
}

bool first_match_tips::hero_behind_panel() const {
    const auto* hero = owner_scene().find("player");
    const auto* cam_obj = owner_scene().find("Main Camera");
    const auto* cam = cam_obj ? cam_obj->get_component<engine::camera>() : nullptr;
    if (!hero || !cam || cam->ortho_size <= 0) return false;
    // The canvas and the view share one letterbox: 720 canvas units span the view's height.
    const float per_unit = 360.f / cam->ortho_size;
    const auto h = hero->position(), c = cam_obj->position();
    const float x = 640 + (h.x - c.x) * per_unit, y = 360 + (h.y - c.y) * per_unit;
    const area a = panel_area();
    constexpr float hero_half = 60;  // the hero's sprite, with a margin
    return x + hero_half > a.left && x - hero_half < a.right && y + hero_half > a.bottom && y - hero_half < a.top;
}

void first_match_tips::update() {
    if (seen_ == keys::tips_seen.highest && !shown_) return;  // everything taught: nothing to watch
    const double dt = frame_time();
    time_ += dt;
    if (!shown_) {
        quiet_for_ += dt;
        if (time_ < first_tip_after || quiet_for_ < between_tips || banner_showing()) return;
        for (tip_id id : tried_in_order)
            if (!(seen_ & bit(id)) && due(id)) {
                show(tip(id));
                break;
            }
        if (!shown_) return;
    }
    shown_for_ += dt;
    // A mode banner that comes while a tip shows has the screen to itself: the tip gives way, and
    // one taken away before it could be read comes again later.
    if (!going_ && banner_showing()) {
        if (shown_for_ < tip_seconds / 2) {
            seen_ &= ~bit(shown_->id);
            engine::settings().set_int(keys::tips_seen.name, seen_);
        }
        hide();
    }
    const auto* hero_obj = owner_scene().find("player");
    const auto* hero = hero_obj ? hero_obj->get_component<game::player_move>() : nullptr;
    if (!hero || !hero->is_live) hide();  // nothing to teach a hero that has died
    bool tapped = false;
    for (const auto& p : engine::input().pointers()) tapped = tapped || p.pressed;
    if (tapped || shown_for_ >= tip_seconds) hide();

    const double target = going_ ? 0.0 : hero_behind_panel() ? see_through : 1.0;
    const double rate = dt / (going_ ? fade_out : fade_in);
    opacity_ = target > opacity_ ? std::min(target, opacity_ + rate) : std::max(target, opacity_ - rate);
    if (auto* f = fade_.get()) f->alpha = float(opacity_);
    if (going_ && opacity_ <= 0) {
        shown_ = nullptr;
        going_ = false;
        quiet_for_ = 0;
        if (auto* p = panel_.get()) p->set_active(false);
    }
}

std::string tip_on_screen(const engine::scene& s) {
    const auto* root = s.find("Game");
    const auto* tips_c = root ? root->get_component<first_match_tips>() : nullptr;
    const auto* t = tips_c ? tips_c->showing() : nullptr;
    return t ? t->name : "";
}

}  // namespace content::feel
