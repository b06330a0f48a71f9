// Role selection: the four slots with their prices and markers, the highlight, the purchase
// prompt, role 4 bought with gold and roles 2 and 3 unlocked by a rewarded advert.
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/store/settings_store.hpp"
#include "frontend/button_controller.hpp"
#include "player/roster.hpp"
#include "progress/data_controller.hpp"
#include "progress/saved_keys.hpp"
#include "shell/advert.hpp"

namespace game {

std::string role_key(int role) { return std::string(hero_of(role).key.name); }

// An unknown key gives 0, which is below the real roles, so a caller can refuse it with a plain
// comparison.
int role_of_key(const std::string& key) {
    const hero* h = hero_by_key(key);
    return h ? h->role : 0;
}

namespace {
// Roles count from 1 and the list from 0, so role 4 reads index 3. A list too short for the role
// means locked, and role 0 wraps to a huge index and is locked too.
bool unlocked(const data_controller& d, int role) {
    const auto i = std::size_t(role - 1);
    return i < d.players.size() && d.players[i] != 0;
}
void show(const button_controller::object_ref& o, bool on) {
    if (auto* obj = o.get()) obj->set_active(on);
}
}  // namespace

// Sets the two markers of a slot opposite to each other, one for locked and one for unlocked. Call
// it after writing a role's key. players_flush comes ahead of the loop because the loop reads
// d->players.
void button_controller::Select_role_flush() {
    data_controller* d = _data_controller.get();
    if (!d) return;
    d->players_flush();
    for (int role = 1; role <= 4; ++role) {
        const auto i = std::size_t(role - 1);
        if (auto* t = _player_price_display[i].get()) t->set_text(std::to_string(d->price_of(role)));
        const bool open = unlocked(*d, role);
        show(_select_role_goumai[i], !open);
        show(_select_role_goumaiwanbi[i], open);
    }
}

void button_controller::Select_role_1() { select_role(1); }
void button_controller::Select_role_2() { select_role(2); }
void button_controller::Select_role_3() { select_role(3); }
void button_controller::Select_role_4() { select_role(4); }

// An unlocked role takes the highlight and becomes player_selective. A locked one opens its prompt
// if the money covers the price, and otherwise only a pop-up. Nothing is charged here; that waits
// for the answer to the prompt.
void button_controller::select_role(int role) {
    data_controller* d = _data_controller.get();
    if (!d) return;
    if (role == 4) play(_audio_button_error);
    if (unlocked(*d, role)) {
        if (player_selective != role) play(_audio_button_down);
        auto* highlight = _Gaoliang_transform.get();
        // The slot is looked up by name, so role 3 needs an object called Mask3 in the scene.
        if (auto* slot = owner_scene().find("Mask" + std::to_string(role)); slot && highlight)
            highlight->set_parent(slot, false);  // a UI child keeps its own layout
        if (auto* slot = _Select_role_transform[std::size_t(role - 1)].get(); slot && highlight) {
            // Read after the change of parent, so y and z are those the highlight has in its new
            // slot; only x comes from the role's transform.
            const engine::vec3 at = highlight->position();
            highlight->set_position({slot->position().x, at.y, at.z});
        }
        player_selective = role;
        return;
    }
    if (role != 4) play(_audio_button_error);
    if (d->money >= d->price_of(role)) {
        if (role == 2) wnat_buy_player_2(role);
        else if (role == 3) wnat_buy_player_3(role);
        else wnat_buy_player_4(role);
    } else {
        pop_up();
    }
}

// One prompt box serves roles 2 to 4. Text and picture are replaced on each opening, and
// buy_promptBox then ties the yes button to the same role.
void button_controller::open_prompt(int role, const std::string& question, const std::string& look) {
    show(_prompt_box, true);
    if (auto* t = _buy_player_prompt.get()) t->set_text(question);
    if (auto* img = Queren_Image.get()) img->set_sprite(look);
    buy_promptBox(role);
}

void button_controller::wnat_buy_player_2(int playerID) {
    open_prompt(playerID, "Did you watch the RewardAD are purchased for this role？", JiXu_Sprite);
}

void button_controller::wnat_buy_player_3(int playerID) {
    open_prompt(playerID, "Did you watch the RewardAD are purchased for this role？", JiXu_Sprite);
}

void button_controller::wnat_buy_player_4(int playerID) {
    const data_controller* d = _data_controller.get();
    const int price = d ? d->player4_price : 0;
    open_prompt(playerID, "Did you spend " + std::to_string(price) + " Gold COINS are purchased for this role？",
                JiXu_Sprite1);
}

void button_controller::buy_promptBox(int playerID) {
    engine::button* yes = _pop_yes.get();
    if (!yes || playerID < 2 || playerID > 4) return;
    // Without this, asking about role 2 and then role 4 would leave both listeners on the button,
    // and one click would run both purchases.
    yes->on_click.remove_all_listeners();
    // The listener looks the controller up at the click and does nothing if it has gone by then.
    auto self = self_as<button_controller>();
    yes->on_click.add_listener([self, playerID] {
        button_controller* b = self.get();
        if (!b) return;
        if (playerID == 2) b->buy_player_2();
        else if (playerID == 3) b->buy_player_3();
        else b->buy_player_4();
    });
}

// Removes the listener as well as hiding the box, so a dismissed question leaves no purchase
// behind on the button.
void button_controller::close_popbox() {
    if (auto* yes = _pop_yes.get()) yes->on_click.remove_all_listeners();
    show(_prompt_box, false);
}

// Role 2 is passed on as 1, and role 3 as 2. This method writes no key itself and closes the
// prompt without waiting for a result.
void button_controller::buy_player_2() {
    if (auto* api = m_MyAPI.get()) api->GetUnLockToRole(1);
    show(_prompt_box, false);
}

void button_controller::buy_player_3() {
    if (auto* api = m_MyAPI.get()) api->GetUnLockToRole(2);
    show(_prompt_box, false);
}

// The money is compared again because the first check was made when the prompt opened. A balance
// equal to the price is enough. The key is written before Select_role_flush so that the redraw
// comes after the purchase.
void button_controller::buy_player_4() {
    data_controller* d = _data_controller.get();
    if (!d) return;
    if (d->money < d->player4_price) {
        play(_audio_button_error);
        pop_up("Lack of gold COINS");
    } else {
        play(_audio_button);
        d->add_money(-d->player4_price, false);
        write_saved(hero_of(4).key, 1);
        Select_role_flush();
    }
    show(_prompt_box, false);
}

// The key comes from outside the game: only the keys of roles 2 to 4 are ever written, and a
// bad one is logged in a printable form.
void button_controller::SetRole(const std::string& playerID) {
    // Below 2 covers both the 0 of an unknown key and role 1, so neither reaches the settings.
    if (role_of_key(playerID) < 2) {
        engine::log::warning("unlock ignored: " + engine::log::quoted(playerID) + " names no role to unlock");
        return;
    }
    engine::log::line("VERRYGOOD!!!" + playerID);
    engine::settings().set_int(playerID, 1);
    Select_role_flush();
}

// The role picks the graph of the same number, so role 3 sends to _3. Outside 1 to 4 the sound
// still plays but no event is sent.
void button_controller::button_player_down(int role) {
    play(_audio_button);
    const graph_ref* graphs[] = {&_1, &_2, &_3, &_4};
    if (role >= 1 && role <= 4)
        if (auto* g = graphs[role - 1]->get()) g->send("down");
}

void button_controller::button_player_up(int role) {
    play(_audio_button);
    const graph_ref* graphs[] = {&_1, &_2, &_3, &_4};
    if (role >= 1 && role <= 4)
        if (auto* g = graphs[role - 1]->get()) g->send("up");
}

}  // namespace game
