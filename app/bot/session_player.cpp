// The session player: the smart bot's taps round the screens between matches.
#include "app/bot/session_player.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/host/bridge.hpp"
#include "engine/input/input_state.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/group_opacity.hpp"
#include "engine/ui/ui_system.hpp"
#include "frontend/button_controller.hpp"
#include "frontend/ui_controller.hpp"
#include "player/roster.hpp"
#include "progress/data_controller.hpp"
#include "shell/advert.hpp"

namespace app {

namespace {

constexpr int finger = 100;  // the bot's pointer: clear of the mouse (-1) and of real touches
constexpr int roles = int(game::roster.size());
constexpr int unlock_wait = 300;  // ticks the bot waits on the role screen for an unlock asked for

// Odds of the bot's choices.
constexpr float shop_odds = 0.25f;  // after a match, a trip to the shop before the next
constexpr float revive_odds = 0.35f;  // on a revive offer, asking for it

/// Roles owned, one bit each (bit 0 is role 1).
unsigned owned_roles(const game::data_controller* d) {
    if (!d) return 1;
    unsigned mask = 0;
    for (int role = 1; role <= roles && std::size_t(role - 1) < d->players.size(); ++role)
        if (d->players[std::size_t(role - 1)] != 0) mask |= 1u << (role - 1);
    return mask ? mask : 1;
}

/// Every panel above the object is fully shown at its full size: no fade, grow or press
/// animation is moving it.
bool settled(const engine::scene_object& o) {
    for (const engine::scene_object* p = &o; p; p = p->parent()) {
        if (const auto* g = p->get_component<engine::group_opacity>(); g && g->enabled() && g->alpha < 1) return false;
        const engine::vec3 sc = p->local_scale();
        if (std::abs(sc.x - 1) > 1e-3f || std::abs(sc.y - 1) > 1e-3f) return false;
    }
    return true;
}

/// A host activity is there to show rewarded videos (a phone's, or the desktop stand-in).
bool adverts_shown() { return game::AndroidAdmobAPI::activity || engine::host_activity_present(); }

std::string card(int role) {
    const std::string n = std::to_string(role);
    return "selectrole/slot" + n + "/Mask" + n;
}

}  // namespace

session_player::session_player(std::uint64_t seed) : rng_(seed ^ 0x5e55'1011'b07ull) {}

bool session_player::think(engine::scene& s, engine::ui_system& ui, engine::input_state& in) {
    // Last tick's tap comes up where it went down.
    if (finger_down_) {
        in.pointer_up(finger, finger_at_);
        finger_down_ = false;
    }
    if (rest_ > 0) --rest_;
    engine::scene_object* owner = s.find("game_controller");
    auto* front = owner ? owner->get_component<game::button_controller>() : nullptr;
    engine::scene_object* canvas = s.find("Canvas");
    if (!front || !canvas) return true;

    note_match(*front);
    const std::string screen = front->screen();
    const screen_view v{s, ui, in, *front, front->_data_controller.get(), *canvas};
    if (screen != screen_) {
        arrive(screen);
        screen_ = screen;
    }
    if (screen == "playing") return true;
    if (screen == "start") start_screen(v);
    else if (screen == "shop") shop_screen(v);
    else if (screen == "roles") role_screen(v);
    else if (screen == "offer") offer_screen(v);
    else if (screen == "game over") tap(v, "gameover/window/continue");
    else if (screen == "paused") tap(v, "window_return/window/resume");
    // "dying" and "restarting" are waited out.
    return false;
}

void session_player::note_match(const game::button_controller& front) {
    game::game_controller* now = front.__game.get();
    if (!now || now == match_.get()) return;
    match_ = front.__game;
    ++matches_;
    if (front.player_selective >= 1 && front.player_selective <= roles)
        ++played_[std::size_t(front.player_selective - 1)];
}

void session_player::arrive(const std::string& screen) {
    // A look at the new screen before the first tap, as a player takes one.
    rest_ = std::max(rest_, rng_.range(15, 40));
    if (screen == "restarting") {
        // Back from a match, now and then by way of the shop (the role screen's back button
        // leads to the start screen, where the shop is).
        shop_due_ = rng_.value() < shop_odds;
    } else if (screen == "roles") {
        role_ = 0;
    } else if (screen == "shop") {
        shop_due_ = false;
        packs_left_ = rng_.range(1, 3);
        pack_ = rng_.range(1, 4);
    } else if (screen == "offer") {
        ask_revive_ = rng_.value() < revive_odds;
        asked_ = false;
    } else if (screen == "paused") {
        rest_ = 120;  // whoever paused gets a couple of seconds before the bot goes on
    }
}

void session_player::start_screen(const screen_view& v) {
    tap(v, shop_due_ ? "start/buttons/shop" : "start/buttons/play");
}

void session_player::shop_screen(const screen_view& v) {
    if (packs_left_ <= 0) {
        tap(v, "shop/window/close");
        return;
    }
    if (tap(v, "shop/window/pack" + std::to_string(pack_) + "/get")) {
        --packs_left_;
        pack_ = rng_.range(1, 4);
    }
}

void session_player::role_screen(const screen_view& v) {
    game::data_controller* d = v.progress;
    if (auto* prompt = v.canvas.find_child("selectrole/prompt_box"); prompt && prompt->active_in_scene()) {
        // The prompt the bot opened to buy a hero or to watch a video for one is answered yes;
        // any other, no.
        if (tap(v, buying_ ? "selectrole/prompt_box/window/yes" : "selectrole/prompt_box/window/no")) {
            if (buying_ && game::hero_of(buying_role_).unlock == game::unlocked_by::video) {
                unlocking_ = buying_role_;
                unlock_wait_ = unlock_wait;
            }
            buying_ = false;
        }
        return;
    }
    const unsigned owned = owned_roles(d);
    if (role_ == 0 || owned != owned_) {
        owned_ = owned;
        role_ = choose_role(owned);
    }
    for (const game::hero& h : game::roster) {
        // A hero sold for gold is bought as soon as the gold is there.
        if (!d || h.unlock != game::unlocked_by::gold || (owned & (1u << (h.role - 1))) || d->money < h.price) continue;
        if (tap(v, card(h.role))) {
            buying_ = true;
            buying_role_ = h.role;
        }
        return;
    }
    if (unlocking_ != 0) {
        // The video is on: the hero comes when it has been watched (or not at all, if the
        // host never answers).
        if (!(owned & (1u << (unlocking_ - 1))) && --unlock_wait_ > 0) return;
        unlocking_ = 0;
    }
    if (d && adverts_shown()) {
        // The heroes a video unlocks cost one once the gold reaches their price; each is asked
        // for once a session.
        for (const game::hero& h : game::roster) {
            const unsigned bit = 1u << (h.role - 1);
            if (h.unlock != game::unlocked_by::video || (owned & bit) || (unlock_asked_ & bit) || d->money < h.price)
                continue;
            if (tap(v, card(h.role))) {
                buying_ = true;
                buying_role_ = h.role;
                unlock_asked_ |= bit;
            }
            return;
        }
    }
    if (shop_due_) {
        tap(v, "selectrole/back");
        return;
    }
    if (v.front.player_selective != role_) {
        if (tap(v, card(role_))) buying_ = false;
        return;
    }
    tap(v, "selectrole/start");
}

void session_player::offer_screen(const screen_view& v) {
    // The bot asks at most once, with time left on the offer; otherwise it lets it run out.
    if (!ask_revive_ || asked_ || v.front.ADTimer < 2) return;
    asked_ = tap(v, "gameover/window/continue");
}

int session_player::choose_role(unsigned owned) {
    // The owned role played least, a draw settled at random: the bot gets round them all.
    std::vector<int> least;
    int fewest = 0;
    for (int role = 1; role <= roles; ++role) {
        if (!(owned & (1u << (role - 1)))) continue;
        const int n = played_[std::size_t(role - 1)];
        if (least.empty() || n < fewest) {
            least = {role};
            fewest = n;
        } else if (n == fewest) {
            least.push_back(role);
        }
    }
    if (least.empty()) return 1;
    return least[std::size_t(rng_.range(0, int(least.size())))];
}

bool session_player::tap(const screen_view& v, const std::string& path) {
    if (rest_ > 0) return false;
    engine::scene_object* target = v.canvas.find_child(path);
    auto* b = target ? target->get_component<engine::button>() : nullptr;
    if (!b || !b->is_active_and_enabled() || !b->interactable()) return false;
    // A press during a screen change is refused by the game: wait for the fades to end.
    if (const auto* fades = v.front._UI_controller.get(); fades && fades->is_play_animator != 0) return false;
    if (!settled(*target)) return false;
    const engine::vec2 at = v.ui.pixel_centre(*target);
    if (v.ui.widget_at(v.s, at) != b) return false;  // something lies over it (a pop-up, a window)
    v.in.pointer_down(finger, at);
    finger_down_ = true;
    finger_at_ = at;
    rest_ = rng_.range(12, 30);
    engine::log::line("bot taps " + path);
    return true;
}

}  // namespace app
