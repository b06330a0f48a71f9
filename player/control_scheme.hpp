#pragma once
// The player's own controls: which keys and controller buttons work each action, and where the
// on-screen touch controls sit, how big and how see-through they are. Saved in a file of its own
// (controls.txt) beside the progress, in the same crash-safe key=value form.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/input/input_state.hpp"

namespace game {

/// What the player can rebind.
enum class action : std::uint8_t { run_left, run_right, jump, attack, blink, pause, count };
inline constexpr std::size_t action_count = std::size_t(action::count);
/// "RUN LEFT", "JUMP", ... as the screens show them.
std::string_view action_title(action a);
/// "run_left", "jump", ... as the file stores them.
std::string_view action_id(action a);

/// "A", "SPACE", "LEFT", "F1" ...
std::string key_label(engine::key k);
/// "A", "START", "LB", "D-PAD LEFT" ...
std::string pad_label(engine::pad_button b);

/// The parts of the on-screen controls that can be placed.
enum class touch_part : std::uint8_t { joystick, jump, attack, blink, count };
inline constexpr std::size_t touch_part_count = std::size_t(touch_part::count);
std::string_view touch_part_id(touch_part p);

/// One part: its centre in canvas units (1280 × 720, y up) as laid out for a right-handed
/// player, a size (1: as designed) and an opacity.
struct touch_place {
    engine::vec2 centre{};
    float size = 1;
    float alpha = 0.6f;
    bool operator==(const touch_place&) const = default;
};

struct touch_layout {
    std::array<touch_place, touch_part_count> parts{};
    /// Mirrored left to right: the buttons on the left, the joystick on the right.
    bool left_handed = false;

    static constexpr float min_size = 0.6f, max_size = 1.6f;
    static constexpr float min_alpha = 0.15f, max_alpha = 1;

    touch_place& operator[](touch_part p) { return parts[std::size_t(p)]; }
    const touch_place& operator[](touch_part p) const { return parts[std::size_t(p)]; }
    /// Where the part's centre is drawn: mirrored when left-handed.
    engine::vec2 shown_centre(touch_part p) const;
    /// Moves the part so that it is drawn centred at `shown` (kept on the screen).
    void move_to(touch_part p, engine::vec2 shown);
    /// The size (canvas units, at size 1) each part is designed at.
    static engine::vec2 base_size(touch_part p);
    static touch_layout defaults();
    bool operator==(const touch_layout&) const = default;
};

/// The bindings and the layout, read from and written to `controls.txt`.
class control_scheme {
public:
    static constexpr std::string_view file_name = "controls.txt";

    /// The defaults, in memory only until `open`.
    control_scheme() { set_defaults(); }

    /// Reads `dir`/controls.txt (the defaults when it is missing). A damaged file, or one that
    /// binds a key twice, gives the defaults: it is kept beside itself as `.damaged-N` and
    /// written again whole. "" keeps everything in memory only. `read_only` (another game has
    /// the folder): read, and never written.
    void open(const std::string& dir, bool read_only = false);
    const std::string& directory() const { return dir_; }
    std::string file_path() const;

    const std::vector<engine::key>& keys(action a) const { return keys_[std::size_t(a)]; }
    const std::vector<engine::pad_button>& pads(action a) const { return pads_[std::size_t(a)]; }
    /// `k` alone works `a` from now on and is saved. Another action that had it loses it, and
    /// takes `a`'s old key when it would be left with none. Escape only ever stays the pause's.
    void set_key(action a, engine::key k);
    void set_pad(action a, engine::pad_button b);

    const touch_layout& layout() const { return layout_; }
    /// Takes the layout; saved by `save` (a drag changes it every tick).
    void set_layout(const touch_layout& l);

    /// Every binding and the layout back to the defaults, saved.
    void reset();
    /// Writes the file if something changed since the last write; false if it could not.
    bool save();

    /// One of the action's keys or buttons went down this tick.
    bool went_down(action a, const engine::input_state& in) const;
    bool went_up(action a, const engine::input_state& in) const;

    /// Counts every change of the bindings: whatever follows them binds again when it moves.
    std::uint64_t revision() const { return revision_; }

    /// A rebinding screen is listening for a key or button, or the one that ended it is still
    /// down: the game's own uses of keys (the pause, the exit hint) leave them alone meanwhile.
    bool capturing() const { return capturing_; }
    void set_capturing(bool on) { capturing_ = on; }

    /// The defaults in a scheme of their own.
    static const std::vector<engine::key>& default_keys(action a);
    static const std::vector<engine::pad_button>& default_pads(action a);

private:
    void set_defaults();
    bool read(const std::string& text, std::string& problem);
    std::string serialize() const;
    void changed();

    std::array<std::vector<engine::key>, action_count> keys_;
    std::array<std::vector<engine::pad_button>, action_count> pads_;
    touch_layout layout_ = touch_layout::defaults();
    std::string dir_;
    bool dirty_ = false;
    bool read_only_ = false;
    bool capturing_ = false;
    std::uint64_t revision_ = 0;
};

/// The scheme of the running game.
control_scheme& controls();

}  // namespace game
