#pragma once
// The tips of a player's first match: short lines at the top of the screen, each shown once at
// the moment it explains and gone at a tap or after a few seconds. Display only: they read the
// match, never change it, and draw no random number.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/scene.hpp"

namespace engine {
class ui_image;
class ui_text;
class group_opacity;
class audio_source;
}  // namespace engine

namespace content::feel {

/// One bit each in the saved key `tips_seen`.
enum class tip_id { chain, jump, deadly, gold, power, count };
constexpr int tip_count = int(tip_id::count);

struct tip_line {
    tip_id id;
    const char* name;  // as `--dump-state` tells it
    const char* icon;  // a sprite of the game
    const char* headline;
    const char* detail;
};
/// The tip of that id.
const tip_line& tip(tip_id id);

/// s; how long a tip stays unless tapped away.
inline constexpr double tip_seconds = 5.0;

/// On the match object: watches for each tip's moment and shows it on a canvas of its own, under
/// the pause and game-over windows.
class first_match_tips : public engine::component {
public:
    void start() override;
    void update() override;
    void on_destroy() override;

    /// The tip on screen (fading in or shown), or nullptr.
    const tip_line* showing() const { return shown_; }
    /// The panel's rectangle, canvas units (y up); empty when nothing shows.
    struct area {
        float left = 0, bottom = 0, right = 0, top = 0;
    };
    area panel_area() const;

private:
    bool due(tip_id id);
    void show(const tip_line& t);
    void hide();
    bool hero_behind_panel() const;
    bool banner_showing() const;  // a tip waits for the mode banner to go

    engine::handle<engine::scene_object> canvas_, panel_;
    engine::handle<engine::ui_image> icon_;
    engine::handle<engine::ui_text> headline_, detail_;
    engine::handle<engine::group_opacity> fade_;
    engine::handle<engine::audio_source> sound_;
    std::vector<engine::scene_object*> found_;
    const tip_line* shown_ = nullptr;
    int seen_ = 0;
    double time_ = 0;  // match time, s
    double shown_for_ = 0;
    double quiet_for_ = 0;  // since the last tip went
    double opacity_ = 0;
    int start_score_ = 0;
    bool going_ = false;
};

/// The name of the tip on screen in `s` ("" when none), for the state dump.
std::string tip_on_screen(const engine::scene& s);

}  // namespace content::feel
