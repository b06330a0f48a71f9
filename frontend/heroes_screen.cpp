/*
 * Builds the hero screen and its purchase prompt, then carries out the choices and purchases made
 * there. Buttons call the button controller, and this class reads and writes that controller's
 * state through c_. choose either moves the highlight and sets player_selective, or passes an
 * affordable locked hero to the controller's purchase calls. A purchase ends in confirm_gold,
 * which writes it at once, or in confirm_video, which only asks the host, leaving the write to
 * unlock. Both writes are followed by refresh, which sets the card markers from the data
 * controller's players list.
 */
#include "frontend/heroes_screen.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/group_opacity.hpp"
#include "engine/render/palette.hpp"
#include "frontend/button_controller.hpp"
#include "frontend/celebrations.hpp"
#include "frontend/hero_caption.hpp"
#include "frontend/screen_graphs.hpp"
#include "frontend/ui_kit.hpp"
#include "player/roster.hpp"
#include "progress/data_controller.hpp"
#include "progress/saved_keys.hpp"
#include "shell/advert.hpp"

namespace game {

using namespace ui_kit;
using engine::handle_of;

namespace {
bool unlocked(const data_controller& d, int role) {
    // Role 0 would wrap to the largest std::size_t here, fail the bound below and count as locked,
    // as does a role past the end of the list.
    const auto i = std::size_t(role - 1);
    return i < d.players.size() && d.players[i] != 0;
}
void show(const heroes_screen::object_ref& o, bool on) {
    if (auto* obj = o.get()) obj->set_active(on);
}
bool bought_with_gold(int role) { return hero_of(role).unlock == unlocked_by::gold; }

// The screen shows the saved progress as it stands each time it comes into view, whichever way
// it came (PLAY, the end of a match, a quick-played match's end), and a purchase prompt is its
// own: it never outlives the screen.
class refresh_on_show : public engine::component {
public:
    engine::handle<button_controller> front;
    void on_enable() override {
        if (auto* b = front.get()) {
            b->heroes.close_prompt();
            b->heroes.refresh();
        }
    }
    void on_disable() override {
        // The prompt is a child of this screen, so hiding the screen alone would leave the
        // prompt's own active flag set and bring it back at the next opening.
        if (auto* b = front.get()) b->heroes.close_prompt();
    }
};
}  // namespace

// --- building ---

void heroes_screen::build_card(engine::scene_object& screen_obj, int role) {
    // Roles count from 1 and the arrays from 0, so role 3 fills index 2 of each array of handles.
    const auto i = std::size_t(role - 1);
    const hero& h = hero_of(role);
    // The four slots are centred on the screen 280 apart: -420, -140, 140 and 420. At 240 wide,
    // that leaves a gap of 40 between cards.
    const float x = -420 + 280 * float(i);
    auto& slot = screen_obj.add_child("slot" + std::to_string(role));
    slot.add_component<engine::ui_rect>().place({0.5f, 0.5f}, {x, 30}, {240, 340});
    slot.set_position({x / 100, 0, 0});  // the slot's world x, which the highlight follows
    _Select_role_transform[i] = slot.self();

    // choose finds the card by this name, "Mask" and the role, to hang the highlight on it, so the
    // two must change together.
    auto& card = slot.add_child("Mask" + std::to_string(role));
    card.add_component<engine::ui_rect>().stretch();
    frame(card, "role_slot");
    auto front = c_.self_as<button_controller>();
    auto& b = card.add_component<engine::button>();
    // The listener keeps a handle rather than a reference, so a press that comes after the
    // controller is gone does nothing.
    b.on_press.add_persistent_listener([front, role] {
        if (auto* bc = front.get()) bc->button_player_down(role);
    });
    b.on_release.add_persistent_listener([front, role] {
        if (auto* bc = front.get()) bc->button_player_up(role);
    });
    // Indexed by role - 1, so the order of this table decides which card selects which hero.
    void (button_controller::*const select[])() = {&button_controller::Select_role_1, &button_controller::Select_role_2,
                                                   &button_controller::Select_role_3,
                                                   &button_controller::Select_role_4};
    b.on_click.add_persistent_listener(calls(c_, select[i]));
    presses[i] = handle_of(&card.add_component<engine::state_graph>(press_behaviour()));

    auto& portrait = picture(card, "portrait", "portrait_" + std::string(h.looks), {0.5f, 1}, {0, -34}, {168, 168});
    portrait.preserve_aspect = true;
    label(card, "name", std::string(h.name), 32, {0.5f, 1}, {0, -200}, {220, 40}, palette::text);
    label(card, "line", std::string(h.line), 24, {0.5f, 1}, {0, -234}, {236, 30}, palette::text);

    // The locked and bought groups fill the same card and are shown in turn. Bought starts hidden,
    // and refresh then sets both from the saved progress.
    auto& locked = card.add_child("locked");
    locked.add_component<engine::ui_rect>().stretch();
    picture(locked, "lock", "icon_lock", {1, 1}, {-30, -30}, {44, 44});
    picture(locked, "coin", "icon_gold", {0.5f, 0}, {-50, 30}, {40, 40});
    auto& price = label(locked, "price", "0", 34, {0.5f, 0}, {30, 28}, {120, 44}, palette::gold, -1);
    _player_price_display[i] = handle_of(&price);
    _select_role_goumai[i] = locked.self();

    auto& bought = card.add_child("bought");
    bought.add_component<engine::ui_rect>().stretch();
    picture(bought, "check", "icon_check", {0.5f, 0}, {-62, 30}, {40, 40});
    label(bought, "ready", "READY", 30, {0.5f, 0}, {18, 28}, {140, 44}, palette::dim_text);
    _select_role_goumaiwanbi[i] = bought.self();
    bought.set_active(false);

    // Only one highlight exists. It is built on the first card, and choose later moves it to the
    // chosen one.
    if (role == 1) {  // the hero chosen when a run starts
        auto& glow = card.add_child("highlight");
        auto& r = glow.add_component<engine::ui_rect>();
        r.stretch();
        // Added to the stretched size: the ring is 28 units wider and taller than the card it
        // surrounds.
        r.size_delta = {28, 28};
        auto& look = glow.add_component<engine::ui_image>("ui_highlight");
        // The ring covers the whole card, and as a raycast target it could take the presses meant
        // for the card's button.
        look.raycast_target = false;
        look.slice = 9;  // the ring and its halo
        look.slice_scale = 3;
        _Gaoliang_transform = glow.self();
    }
}

void heroes_screen::build_prompt(engine::scene_object& screen_obj) {
    auto& prompt = screen(screen_obj, "prompt_box", true);
    auto& w = prompt.add_child("window");
    w.add_component<engine::ui_rect>().place({0.5f, 0.5f}, {0, 0}, {1000, 340});
    frame(w, "ui_panel");
    auto& question = label(w, "question", "", 27, {0.5f, 1}, {0, -70}, {940, 60});
    _buy_player_prompt = handle_of(&question);
    // YES is built without an action, because what it does depends on the hero offered;
    // bind_confirm gives it one.
    auto& yes = push_button(w, "yes", JiXu_Sprite1, "YES", {0.5f, 0}, {-150, 80}, {240, 88}, {});
    _pop_yes = handle_of(&yes);
    // Relies on push_button naming its text child "label", as the result is used without a check.
    yes.object().find_child("label")->get_component<engine::ui_rect>()->anchored_position.x += 24;  // past the mark
    Queren_Image = handle_of(yes.object().get_component<engine::ui_image>());
    auto& no = push_button(w, "no", "ui_button", "NO", {0.5f, 0}, {150, 80}, {240, 88},
                           calls(c_, &button_controller::close_popbox));
    focus_screen(prompt, 10, &no, calls(c_, &button_controller::close_popbox));
    prompt.set_active(false);
    _prompt_box = prompt.self();
}

void heroes_screen::build(engine::scene_object& canvas) {
    auto& roles = screen(canvas, "selectrole", true);
    label(roles, "title", "CHOOSE YOUR HERO", 52, {0.5f, 1}, {0, -70}, {900, 70}, palette::title);
    for (int role = 1; role <= 4; ++role) build_card(roles, role);
    add_unlock_feel(roles);
    // The callback is a plain function pointer, so the lambda can capture nothing and has to find
    // the controller through the scene by its object name. Without one it answers 1, the first
    // hero.
    add_hero_caption(roles, [](const engine::scene_object& screen) {
        const auto* bc = screen.owner_scene().find("game_controller");
        const auto* front = bc ? bc->get_component<button_controller>() : nullptr;
        return front ? front->player_selective : 1;
    });
    auto& start = push_button(roles, "start", "ui_button", "START", {0.5f, 0}, {0, 90}, {320, 100},
                              calls(c_, &button_controller::Select_role_start), 44);
    focus_screen(roles, 0, &start, calls(c_, &button_controller::Select_close));
    icon_button(roles, "back", "icon_back", {0, 0}, {90, 90}, 100, calls(c_, &button_controller::Select_close));
    // Built under the hero screen rather than the canvas, so hiding the screen hides the prompt
    // too.
    build_prompt(roles);
    roles.add_component<refresh_on_show>().front = c_.self_as<button_controller>();
    roles.set_active(false);
    _selectrole = roles.self();
}

// --- presses ---

void heroes_screen::refresh() {
    data_controller* d = c_._data_controller.get();
    if (!d) return;
    // Comes before the loop because unlocked reads d->players, which must be up to date by then.
    // confirm_gold and unlock rely on this after writing a saved key.
    d->players_flush();
    for (int role = 1; role <= 4; ++role) {
        const auto i = std::size_t(role - 1);
        if (auto* t = _player_price_display[i].get()) t->set_text(std::to_string(hero_of(role).price));
        const bool open = unlocked(*d, role);
        show(_select_role_goumai[i], !open);
        show(_select_role_goumaiwanbi[i], open);
    }
}

void heroes_screen::choose(int role) {
    data_controller* d = c_._data_controller.get();
    if (!d) return;
    if (bought_with_gold(role)) c_.play(c_._audio_button_error);
    if (unlocked(*d, role)) {
        // Pressing the hero already chosen makes no selection sound, though the highlight is still
        // put in place below.
        if (c_.player_selective != role) c_.play(c_._audio_button_down);
        auto* highlight = _Gaoliang_transform.get();
        if (auto* slot = c_.owner_scene().find("Mask" + std::to_string(role)); slot && highlight)
            highlight->set_parent(slot, false);  // a UI child keeps its own layout
        // Takes only x from the slot, the world x that build_card gave it (-4.2 for the first),
        // and keeps the highlight's own y and z.
        if (auto* slot = _Select_role_transform[std::size_t(role - 1)].get(); slot && highlight) {
            const engine::vec3 at = highlight->position();
            highlight->set_position({slot->position().x, at.y, at.z});
        }
        // Set whether or not the highlight was found: the choice itself doesn't depend on the
        // marker.
        c_.player_selective = role;
        return;
    }
    if (!bought_with_gold(role)) c_.play(c_._audio_button_error);
    // The price is a condition for the video heroes as well: their video is offered only once the
    // player holds that much gold, but confirm_video takes none of it. A balance equal to the
    // price is enough.
    if (d->money >= hero_of(role).price) {
        switch (role) {
            case 2: c_.wnat_buy_player_2(role); break;
            case 3: c_.wnat_buy_player_3(role); break;
            default: c_.wnat_buy_player_4(role); break;
        }
    } else {
        c_.pop_up();
    }
}

void heroes_screen::open_prompt(int role, const std::string& question, const std::string& look) {
    show(_prompt_box, true);
    if (auto* t = _buy_player_prompt.get()) t->set_text(question);
    if (auto* img = Queren_Image.get()) img->set_sprite(look);
    // Called last, when the prompt already shows the question and look for this role.
    c_.buy_promptBox(role);
}

void heroes_screen::offer(int role) {
    // The way a hero is unlocked picks both the question and the confirm button's look; only the
    // gold question names a price.
    if (bought_with_gold(role)) {
        open_prompt(
            role, "Did you spend " + std::to_string(hero_of(role).price) + " Gold COINS are purchased for this role？",
            JiXu_Sprite1);
        return;
    }
    open_prompt(role, "Did you watch the RewardAD are purchased for this role？", JiXu_Sprite);
}

void heroes_screen::bind_confirm(int role) {
    engine::button* yes = _pop_yes.get();
    // Returns before touching the listeners, so a role outside 2..4 leaves the button's present
    // action as it is and never indexes the table below.
    if (!yes || role < 2 || role > 4) return;
    // Without this, the purchase of a hero offered earlier would stay on the button and run
    // together with the new one.
    yes->on_click.remove_all_listeners();
    void (button_controller::*const confirm[])() = {&button_controller::buy_player_2, &button_controller::buy_player_3,
                                                    &button_controller::buy_player_4};
    // The table starts at role 2, so role 3 takes confirm[1], which is buy_player_3.
    yes->on_click.add_listener(calls(c_, confirm[role - 2]));
}

void heroes_screen::close_prompt() {
    // Leaves YES without an action while the prompt is closed; bind_confirm has to run again
    // before the next purchase.
    if (auto* yes = _pop_yes.get()) yes->on_click.remove_all_listeners();
    show(_prompt_box, false);
}

void heroes_screen::confirm_video(int role) {
    // Only asks for the video and writes nothing: the hero stays locked until unlock is called
    // with its key. The host counts from 0, so role 3 is sent as 2.
    if (auto* api = c_.m_MyAPI.get()) api->GetUnLockToRole(role - 1);
    show(_prompt_box, false);
}

void heroes_screen::confirm_gold(int role) {
    data_controller* d = c_._data_controller.get();
    if (!d) return;
    const int price = hero_of(role).price;
    // The balance is checked again at the moment of payment, not taken from the check choose made
    // before the prompt opened.
    if (d->money < price) {
        c_.play(c_._audio_button_error);
        c_.pop_up("Lack of gold COINS");
    } else {
        c_.play(c_._audio_button);
        // The payment comes first, then the saved unlock, and refresh last so that the card's
        // markers show the result.
        d->add_money(-price, false);
        write_saved(hero_of(role).key, 1);
        refresh();
    }
    show(_prompt_box, false);
}

// The key comes from outside the game: only the heroes a video unlocks (those the host is asked
// for) are ever written; the gold-priced one is bought, never sent. A bad key is logged in a
// printable form.
void heroes_screen::unlock(const std::string& key) {
    const hero* h = hero_by_key(key);
    if (!h || h->unlock != unlocked_by::video) {
        engine::log::warning("unlock ignored: " + engine::log::quoted(key) + " names no role to unlock");
        return;
    }
    engine::log::line("VERRYGOOD!!!" + key);
    // Writes under the roster's own key for the hero found, not the text received. A repeated call
    // writes the same 1 again, so it changes nothing.
    write_saved(h->key, 1);
    refresh();
}

void heroes_screen::press(int role, bool down) {
    // The sound plays for any role; only the animation needs one of the four cards.
    c_.play(c_._audio_button);
    if (role >= 1 && role <= 4)
        if (auto* g = presses[std::size_t(role - 1)].get()) g->send(down ? "down" : "up");
}

}  // namespace game
