#pragma once
// What a windowed run shows where no host shows rewarded videos: a short card in the game's
// own look in place of the video, over everything and taking every press, with a bar that fills
// while it plays. The advert stand-in puts it up and takes it down.
#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {
class scene;
class ui_rect;
}  // namespace engine

namespace app {

class advert_card {
public:
    /// Shows the card in `s` (replacing one already shown), saying what the video gives.
    void show(engine::scene& s, const std::string& reward);
    /// The share of the video played, 0..1.
    void set_progress(float done);
    /// Takes the card down (nothing if none is shown).
    void hide();
    bool shown() const;

private:
    engine::handle<engine::scene_object> card_;
    engine::handle<engine::ui_rect> bar_;
};

}  // namespace app
