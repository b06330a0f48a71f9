#pragma once
// The game's fonts: a chain found at run time that covers Latin and Chinese together, text split
// into runs by the font that has each character, and runs set on one baseline.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/image.hpp"

namespace engine {

/// One character of a laid-out line.
struct glyph_info {
    char32_t code = 0;
    int font = -1;  ///< index into font_set's chain; -1 when no font has it (drawn as a box)
    int line = 0;
    int x = 0;  ///< left edge of the pen position in the text image, pixels
    int advance = 0;  ///< pixels
    int min_x = 0, max_x = 0, min_y = 0, max_y = 0;  ///< ink box relative to pen and baseline (y up)
    /// The glyph has ink (false for spaces and for empty outlines).
    bool has_box() const { return max_x > min_x && max_y > min_y; }
};

/// A stretch of one line drawn with one font.
struct text_run {
    int font = -1;
    int line = 0;
    int x = 0, width = 0;  ///< pixels in the text image
    std::string utf8;
};

/// Where every character of a text lands in its image.
struct text_layout {
    int width = 0, height = 0;  ///< the whole image, pixels
    int line_height = 0;
    std::vector<int> baselines;  ///< y of each line's baseline from the top, pixels
    std::vector<text_run> runs;
    std::vector<glyph_info> glyphs;  ///< filled only when asked for
    int missing = 0;  ///< characters no font provides
};

/// The font chain. Built on first use: fonts named in CHROMAFALL_FONTS (':'-separated files),
/// then fontconfig matches for a bold sans covering Latin and for the Chinese the game shows, then
/// a fixed list of well-known files. A character none of them has is looked up in fontconfig
/// once and the font found is appended. Main thread only.
class font_set {
public:
    /// The process-wide chain (opened on first call).
    static font_set& shared();

    font_set();
    ~font_set();
    font_set(const font_set&) = delete;
    font_set& operator=(const font_set&) = delete;

    /// At least one font opened and the basic Latin letters are covered.
    bool ok() const;
    /// Why the chain is unusable (empty when ok()).
    const std::string& error() const;

    std::size_t font_count() const;
    /// File of font `i` of the chain.
    const std::string& font_path(std::size_t i) const;
    /// Index of the first font in the chain that has the character (looking further in
    /// fontconfig if none does yet); -1 if no font on the machine has it.
    int font_for(char32_t code);

    /// Runs and line metrics of `utf8` at `px` (em size in pixels, 1..512). Lines split at '\n'
    /// and are placed left (-1), centred (0) or right (1) in the image.
    text_layout layout(std::string_view utf8, int px, int align = 0, bool with_glyphs = false);
    /// The text drawn white with the glyphs in alpha, laid out as `layout` says.
    image render(std::string_view utf8, int px, int align = 0);

private:
    struct impl;
    std::unique_ptr<impl> impl_;
};

/// Size in pixels (width, height) of `utf8` at an em size of `px` pixels, as the renderer draws it.
vec2 measure_text(std::string_view utf8, float px);

/// UTF-8 → code points; malformed bytes become U+FFFD.
std::u32string decode_utf8(std::string_view utf8);
void append_utf8(std::string& out, char32_t code);

}  // namespace engine

namespace engine {
/// The whole-pixel em size text of `px` pixels is rasterised at (then scaled to `px` when drawn):
/// exact up to 48 px, then in steps of at most 2 %, so a text that grows smoothly re-renders
/// only now and then.
int text_raster_px(float px);
}  // namespace engine
