#pragma once
// A picture (or a solid rectangle) filling its object's UI rectangle.
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/canvas.hpp"

namespace engine {

struct sprite_asset;

/// Draws a named sprite stretched over the object's rect, tinted by `colour`. Without a sprite
/// name it draws a solid rectangle of that colour; a name that no sprite has draws nothing. The
/// component's enabled flag is the image's "enabled": a disabled image draws nothing and catches
/// no pointer.
class ui_image : public component {
public:
    static constexpr bool shapes_ui = true;  // see scene::ui_epoch
    ui_image() = default;
    explicit ui_image(std::string name, color c = {}) : colour(c), sprite_(std::move(name)) {}

    color colour{};  ///< tint, alpha included; multiplied by the panel opacity above
    /// Keep the sprite's aspect ratio: fit it inside the rect, centred.
    bool preserve_aspect = false;
    /// Nine-slice stretching: the outer `slice` sprite pixels keep their size (`slice_scale`
    /// canvas units a sprite pixel) and only the middle stretches, so a panel of any size keeps
    /// thin borders. 0: the whole sprite stretches.
    int slice = 0;
    float slice_scale = 4;
    /// Catches pointers, so nothing below it receives them (a panel's backdrop).
    bool raycast_target = true;
    /// Each edge of its rect that lies on an edge of the reference area is drawn out to the
    /// target's edge, over the bars a screen of another shape leaves (a shade, a band along the
    /// top): at 4:3 or 21:9 it shows no seam where the 16:9 area ends.
    bool bleed = false;

    /// The sprite's name in the asset registry; looked up again if it was not registered yet.
    const std::string& sprite_name() const { return sprite_; }
    void set_sprite(std::string_view name);
    /// The sprite to draw now (the pressed look's sprite while a button shows it); nullptr for a
    /// solid rectangle or an unknown name.
    const sprite_asset* current_sprite() const;
    /// True when a sprite name is set but no such sprite is registered.
    bool sprite_missing() const;

    /// The look a button lays over the image (pressed or disabled): a tint multiplied with
    /// `colour` and, if not empty, a sprite shown instead of the image's own.
    void set_state_look(color tint, std::string sprite_override = {});
    color state_tint() const { return state_tint_; }

private:
    const sprite_asset* resolve(const std::string& name, const sprite_asset*& cache) const;

    std::string sprite_;
    std::string state_sprite_;
    color state_tint_{};
    mutable const sprite_asset* sprite_cache_ = nullptr;
    mutable const sprite_asset* state_cache_ = nullptr;
};

/// `r` with each edge that lies on an edge of the reference area moved out to the same edge of
/// `screen` (the whole target in canvas units): how a `bleed` image is drawn and hit.
canvas_rect bled_rect(canvas_rect r, const canvas_rect& screen);

}  // namespace engine
