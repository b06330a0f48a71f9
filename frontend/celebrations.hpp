#pragma once
// Moments that are celebrated on the screens: a new best score on the game-over panel, a hero
// unlocked by a video on the hero screen (and the wait for that video's answer), and the small
// sounds of the menus (the keyboard focus moving, the pause). Display and sound only.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/scene.hpp"

namespace engine {
class ui_text;
class ui_image;
class group_opacity;
}  // namespace engine

namespace game {

/// "NEW BEST!" across the top of the game-over window, popping in with a fanfare when the best
/// score is beaten; hidden again when the panel closes.
class new_best_ribbon : public engine::component {
public:
    /// s; the pop and the sparkle.
    static constexpr double pop_seconds = 0.45, sparkle_seconds = 1.6;
    void celebrate();
    bool showing() const { return t_ >= 0; }
    void update() override;
    void on_disable() override;

private:
    double t_ = -1;
};
/// Builds the ribbon inside the game-over `window` (hidden until a new best).
void add_new_best_ribbon(engine::scene_object& window);
/// The new-best effect has been sent to the best score's text `best_text`: the ribbon in its
/// window celebrates.
void celebrate_new_best(engine::scene_object& best_text);

/// On the hero screen: while a video for a hero is asked of the host, a sign that the game waits
/// for its answer; when the hero comes, a celebration of it.
class unlock_feel : public engine::component {
public:
    /// s; the longest the sign waits for an answer, and how long a celebration lasts.
    static constexpr double wait_seconds = 8, celebrate_seconds = 2.6;
    void on_enable() override;
    void update() override;

    /// The role waited for, or 0.
    int waiting_for() const { return waiting_; }
    /// The role being celebrated, or 0.
    int celebrating() const { return celebrating_; }

private:
    void snapshot();
    int requests_ = 0;
    int unlocked_[4]{};
    int waiting_ = 0, celebrating_ = 0;
    double t_ = 0;
};
/// Builds the sign and the celebration over the hero screen.
void add_unlock_feel(engine::scene_object& roles_screen);

/// A click for every move of the keyboard or controller focus, and a sound as the match pauses
/// and resumes. On an object of its own in the main scene.
class menu_sounds : public engine::component {
public:
    void update() override;

private:
    std::uint64_t moves_ = 0;
    bool started_ = false;
    bool paused_ = false;
};

}  // namespace game
