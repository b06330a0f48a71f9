/*
 * Builds JSON text from a running scene by finding objects by name or tag and reading their
 * components. dump_state_json gathers the clock and counters, then adds the sections made by
 * blocks_of, front_end_of and player_of. A missing object gives null, 0 or an empty list instead
 * of a failure, so a dump can be taken before the game is fully built. Renaming a scene object
 * quietly empties the fields that look it up.
 */
#include "app/state_dump.hpp"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>

#include "blocks/cube.hpp"
#include "content/feel/tips.hpp"
#include "director/game_controller.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/pointer_widget.hpp"
#include "engine/ui/ui_system.hpp"
#include "frontend/button_controller.hpp"
#include "frontend/ui_controller.hpp"
#include "player/player_move.hpp"
#include "progress/data_controller.hpp"

namespace app {

namespace {

using json = nlohmann::ordered_json;  // keys in the order written

// Six significant digits: dumps of the same run compare equal however the last bits fall.
double number(double v) {
    // 1234.5678 is printed as "1234.57" and read back, so the JSON holds a number, not a string.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return std::strtod(buf, nullptr);
}

json blocks_of(engine::scene& s) {
    std::map<std::string, int> count;
    // Each kind starts at 0, so a kind with no cubes still gets its key and dumps keep the same
    // shape. The map puts the kinds in name order.
    for (int k = 0; k < 8; ++k) count[game::cube_id_name(game::Cube_ID(k))] = 0;
    int total = 0;
    for (auto* o : s.all_objects()) {
        auto* b = o->get_component<game::cube>();
        // A cube can be marked dead while its object is still listed, so both states are tested.
        if (!b || b->dead() || !o->active_in_scene()) continue;
        ++count[game::cube_id_name(b->cube_ID)];
        ++total;
    }
    json j = json::object();
    for (const auto& [name, n] : count) j[name] = n;
    j["total"] = total;
    return j;
}

json front_end_of(engine::scene& s, const game::data_controller* progress) {
    auto* owner = s.find("game_controller");
    auto* front = owner ? owner->get_component<game::button_controller>() : nullptr;
    if (!front) return nullptr;
    auto* fades = owner->get_component<game::UI_controller>();
    // Characters are numbered from 1, as "role" is in player_of: players of {1, 0, 1} give [1, 3].
    // Without progress data the list stays empty.
    json unlocked = json::array();
    if (progress)
        for (std::size_t i = 0; i < progress->players.size(); ++i)
            if (progress->players[i] != 0) unlocked.push_back(int(i) + 1);
    // A count, not a flag: a second copy of the controls shows up as 2. Objects already waiting
    // for destruction are left out.
    int touch_controls = 0;
    for (auto* o : s.all_objects())
        touch_controls += o->name() == "FingerpadControlsCanvas" && !o->destroy_pending() ? 1 : 0;
    const auto* over = front->over._gameover.get();
    // The topmost thing open over the screen: a card, a prompt or a window.
    json on_top = nullptr;
    // Order is priority, since the first active entry wins. A child must stand before its parent:
    // with "Canvas/controls" first, an open key prompt would be reported as "controls".
    const std::pair<const char*, const char*> windows[] = {
        {"advert_card", "video card"},     {"Canvas/controls/capture", "key prompt"},
        {"Canvas/controls", "controls"},   {"Canvas/settings", "sound"},
        {"Canvas/records", "records"},     {"Canvas/state", "how to"},
        {"Canvas/window_Quit", "quit"},    {"Canvas/gameover", "game over"},
        {"Canvas/window_return", "pause"}, {"Canvas/selectrole/prompt_box", "purchase prompt"}};
    for (const auto& [path, name] : windows) {
        const std::string p(path);
        const auto slash = p.find('/');
        auto* root = s.find(p.substr(0, slash));
        // "Canvas/controls/capture" looks up the root "Canvas", then its child "controls/capture".
        // A path without a slash, such as "advert_card", names the root itself.
        auto* o = root && slash != std::string::npos ? root->find_child(p.substr(slash + 1)) : root;
        if (o && o->active_in_scene()) {
            on_top = name;
            break;
        }
    }
    return {{"screen", front->screen()},
            {"player_selective", front->player_selective},
            {"unlocked", unlocked},
            {"ADTimer", front->ADTimer},
            {"is_play_animator", fades ? fades->is_play_animator : 0},
            {"isStart", front->isStart},
            {"game_over_panel", over && over->active_in_scene()},
            {"touch_controls", touch_controls},
            {"window", on_top}};
}

json player_of(engine::scene& s) {
    auto* player = s.find("player");
    auto* mover = player ? player->get_component<game::player_move>() : nullptr;
    if (!mover) return nullptr;
    const auto p = player->position();
    return {{"role", int(mover->Player_ID) + 1},
            {"alive", mover->is_live},
            {"health", mover->life_time},
            {"x", number(p.x)},
            {"y", number(p.y)},
            {"god", mover->GOD_bool},
            {"move_speed", number(mover->move_speed)},
            {"leap_size", number(mover->leap_size)},
            {"gravity_size", number(mover->gravity_size)},
            {"arms_power", number(mover->arms_power)}};
}

}  // namespace

bool bare_start_screen(engine::scene& s, const engine::ui_system& ui) {
    auto* owner = s.find("game_controller");
    auto* front = owner ? owner->get_component<game::button_controller>() : nullptr;
    // A missing UI_controller counts as no fade running, while a missing button_controller makes
    // the answer false.
    auto* fades = owner ? owner->get_component<game::UI_controller>() : nullptr;
    // The screen name alone doesn't show what lies over it; a window that opens its own focus
    // scope replaces "start" at the top.
    const engine::focus_scope* top = ui.top_scope();
    return front && front->screen() == "start" && (!fades || fades->is_play_animator == 0) && top &&
        top->object().name() == "start";
}

std::string widget_path(const engine::pointer_widget* w) {
    std::string path;
    // Walks from the widget up to the root, putting each parent's name in front: "get", then
    // "card1/get". A null widget skips the loop.
    for (const engine::scene_object* o = w ? &w->object() : nullptr; o; o = o->parent())
        path = path.empty() ? o->name() : o->name() + "/" + path;
    return path;
}

// Texts with an alpha of 0.05 or less are left out as practically invisible, so a faded label
// doesn't count as shown.
std::string ui_texts_json(const engine::draw_list& items) {
    json out = json::array();
    for (const auto& it : items.items)
        if (it.what == engine::draw_item::kind::text && it.tint.a > 0.05f)
            out.push_back({{"text", it.text}, {"px", number(it.font_px)}});
    return out.dump();
}

std::string dump_state_json(engine::scene& s, const engine::ui_system* ui) {
    const auto& c = s.clock();
    auto* game_obj = s.find("Game");
    auto* director = game_obj ? game_obj->get_component<game::game_controller>() : nullptr;
    auto* keeper = s.find("data_controller");
    auto* progress = keeper ? keeper->get_component<game::data_controller>() : nullptr;

    json j;
    j["tick"] = c.tick;
    j["time"] = number(c.time);
    j["time_scale"] = number(c.time_scale);
    j["objects"] = s.object_count();
    j["mode"] = director ? json(game::mode_name(director->game_mode)) : json(nullptr);
    j["score"] = progress ? progress->score : 0;
    j["money"] = progress ? progress->money : 0;
    // Read from the saved settings, not from the live component, so it is there even without a
    // data_controller.
    j["best_score"] = game::read_saved(game::saved_keys::best_score);
    j["blocks"] = blocks_of(s);
    j["coins"] = s.find_all_with_tag("gold").size();
    j["props"] = s.find_all_with_tag("prop").size();
    j["front_end"] = front_end_of(s, progress);
    // front_end_of returns null without a button_controller, and adding a key by name would turn
    // that null into an object; hence the is_object test.
    if (ui && j["front_end"].is_object()) j["front_end"]["bare_start"] = bare_start_screen(s, *ui);
    j["player"] = player_of(s);
    const std::string tip = content::feel::tip_on_screen(s);
    j["tip"] = tip.empty() ? json(nullptr) : json(tip);
    return j.dump(2) + "\n";
}

}  // namespace app
