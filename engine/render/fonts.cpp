/*
 * Finds fonts, assigns each character to one of them, and measures and draws text with the result.
 * The fonts form a chain in order of preference, and a character belongs to the first that has it;
 * a character none of them has can make the chain grow. layout cuts text into runs of one font on
 * one line and places them, and render draws those runs into one image. Fonts are only appended
 * while the set lives, so an index into the chain stays right, whereas a TTF_Font pointer may be
 * closed when another size is opened.
 */
#include "engine/render/fonts.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <unordered_map>

#include "engine/core/log.hpp"

namespace engine {
namespace {

// Characters the first fonts of the chain must cover between them: the Latin the game writes
// and a sample of its Chinese (menus, results, shop) with CJK punctuation.
constexpr std::string_view chinese_sample =
    "游戏结束开始暂停继续设置音乐效返回退出得分最高金币生命攻击跳跃角色选择准备胜利失败确定取消"
    "商店购买升级关卡新纪录连击方块时间，。！？：、（）《》“”…";

// Tried in this order after the fontconfig search, until both character samples are covered. A
// path absent on the current system fails in read_file and is passed over.
constexpr const char* fixed_paths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/system/fonts/Roboto-Bold.ttf",
    "/system/fonts/Roboto-Regular.ttf",
    "/system/fonts/NotoSansCJK-Regular.ttc",
    "/system/fonts/DroidSansFallback.ttf",
    "C:/Windows/Fonts/arialbd.ttf",
    "C:/Windows/Fonts/msyhbd.ttc",
    "C:/Windows/Fonts/msyh.ttc",
    "/System/Library/Fonts/PingFang.ttc",
    "/Library/Fonts/Arial Bold.ttf",
};

constexpr int probe_px = 16;
constexpr std::size_t max_sizes_per_font = 24;

bool read_file(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

// Goes by the face's style name, case-sensitively: "Bold Oblique" and "SemiBold" count as bold,
// and a face without a style name does not.
bool is_bold_style(TTF_Font* f) {
    const char* style = TTF_FontFaceStyleName(f);
    if (!style) return false;
    const std::string s = style;
    return s.find("Bold") != std::string::npos || s.find("Black") != std::string::npos ||
        s.find("Heavy") != std::string::npos;
}

// Owns the file's bytes and every TTF_Font opened on them. SDL_ttf reads from those bytes while a
// font is open, so data must not change after the first open; the destructor closes the fonts
// before the members go.
struct font_file {
    std::string path;
    long index = 0;  // face in a collection
    std::vector<unsigned char> data;
    bool embolden = false;
    std::map<int, TTF_Font*> sizes;
    TTF_Font* probe_font = nullptr;  // for glyph checks; never evicted

    ~font_file() {
        for (auto& [px, f] : sizes) TTF_CloseFont(f);
        if (probe_font) TTF_CloseFont(probe_font);
    }

    TTF_Font* open(int px) {
        SDL_RWops* rw = SDL_RWFromConstMem(data.data(), int(data.size()));
        // The 1 passes ownership of rw to SDL_ttf, which closes it on failure too, so nothing is
        // freed here.
        TTF_Font* f = rw ? TTF_OpenFontIndexRW(rw, 1, px, index) : nullptr;
        if (!f) return nullptr;
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        if (embolden) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
        return f;
    }

    // Opened before try_add settles embolden, which does not matter, as this font only answers
    // whether a glyph exists and is never drawn with.
    TTF_Font* probe() {
        if (!probe_font) probe_font = open(probe_px);
        return probe_font;
    }

    // A pointer from `at` stays valid until `at` is called with a size not open yet.
    TTF_Font* at(int px) {
        if (auto it = sizes.find(px); it != sizes.end()) return it->second;
        // Asking for a 25th size closes all 24 open ones and starts afresh. That bounds the memory
        // without tracking use, and reopening a size needs no disk access.
        if (sizes.size() >= max_sizes_per_font) {
            for (auto& [k, f] : sizes) TTF_CloseFont(f);
            sizes.clear();
        }
        TTF_Font* f = open(px);
        if (f) sizes.emplace(px, f);
        return f;
    }
};

struct fc_candidate {
    std::string file;
    int index = 0;
};

// Every font fontconfig knows, best first for a pattern such as "sans-serif:weight=bold" that
// must also have the given characters. The web page has no fontconfig: its two fonts are built
// into the page at the first of the fixed paths.
#ifdef __EMSCRIPTEN__
std::vector<fc_candidate> fc_sorted(const char*, const std::u32string&) { return {}; }
void fc_finish() {}
#else
void fc_finish() { FcFini(); }

std::vector<fc_candidate> fc_sorted(const char* pattern, const std::u32string& chars) {
    std::vector<fc_candidate> out;
    if (!FcInit()) return out;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!pat) return out;
    FcCharSet* cs = FcCharSetCreate();
    for (char32_t c : chars) FcCharSetAddChar(cs, FcChar32(c));
    FcPatternAddCharSet(pat, FC_CHARSET, cs);
    FcCharSetDestroy(cs);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    // FcFalse keeps fonts that add no characters over earlier ones in the list; try_add makes that
    // decision against the chain itself.
    if (FcFontSet* set = FcFontSort(nullptr, pat, FcFalse, nullptr, &result)) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file) continue;
            FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
            FcCharSet* have = nullptr;
            // A font is dropped only when it has none of the characters. One that has some of them
            // stays, since several fonts may cover the set together.
            if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &have) == FcResultMatch && have &&
                std::none_of(chars.begin(), chars.end(),
                             [&](char32_t c) { return FcCharSetHasChar(have, FcChar32(c)); }))
                continue;
            // The file name belongs to the font set, so it is copied into the candidate before the
            // set is destroyed.
            out.push_back({reinterpret_cast<const char*>(file), index});
        }
        FcFontSetDestroy(set);
    }
    FcPatternDestroy(pat);
    return out;
}
#endif

// The 95 printable ASCII characters, from space (0x20) to tilde (0x7E).
std::u32string latin_sample() {
    std::u32string s;
    for (char32_t c = 0x20; c < 0x7F; ++c) s.push_back(c);
    return s;
}

}  // namespace

struct font_set::impl {
    bool ttf_ready = false;
    std::vector<std::unique_ptr<font_file>> chain;
    std::unordered_map<char32_t, int> font_of;
    std::string error;
    bool primary_bold = false;
    bool complete = false;  // the fonts beyond the Latin ones have been looked for

    impl() {
        ttf_ready = TTF_Init() == 0;
        if (!ttf_ready) {
            error = std::string("SDL_ttf failed to start: ") + TTF_GetError();
            return;
        }
        build_chain();
        // This is more than a check: if build_chain found no Latin font, as on the web page
        // without fontconfig, asking for 'A' makes font_for run complete_chain, which tries the
        // fixed paths.
        if (font_for(U'A') < 0 || font_for(U'0') < 0 || chain.empty())
            error =
                "no usable font: the game needs a TrueType font with Latin letters (install "
                "fonts-dejavu-core, or name font files in CHROMAFALL_FONTS)";
        for (std::size_t i = 0; i < chain.size(); ++i) log::print("fonts: ", i, " ", chain[i]->path);
    }

    ~impl() {
        // The fonts must be closed before TTF_Quit. Left to the member destructors, they would be
        // closed after it.
        chain.clear();
        if (ttf_ready) TTF_Quit();
        fc_finish();  // fontconfig's caches go too, so a leak check at exit finds nothing
    }

    bool already_loaded(const std::string& path, long index) const {
        return std::any_of(chain.begin(), chain.end(), [&](auto& f) { return f->path == path && f->index == index; });
    }

    // Opens the font; keeps it only when it has at least one of `wanted` that the chain lacks
    // (every font when `wanted` is empty). Returns whether it was kept.
    bool try_add(const std::string& path, long index, const std::u32string& wanted) {
        if (already_loaded(path, index)) return false;
        auto f = std::make_unique<font_file>();
        f->path = path;
        f->index = index;
        if (!read_file(path, f->data)) return false;
        TTF_Font* probe = f->probe();
        if (!probe) return false;
        bool useful = wanted.empty();
        for (char32_t c : wanted)
            if (TTF_GlyphIsProvided32(probe, c) && chain_font_for(c) < 0) useful = true;
        if (!useful) return false;
        // The first font sets the look: after a bold one, a regular face is drawn with synthetic
        // bold, while after a regular one later faces stay as they are.
        if (chain.empty()) {
            primary_bold = is_bold_style(probe);
        } else if (primary_bold && !is_bold_style(probe)) {
            f->embolden = true;  // match the bold look of the Latin face
        }
        chain.push_back(std::move(f));
        // Indexes already found remain right after an append, but a cached -1 may now be wrong, so
        // the answers are worked out again.
        font_of.clear();
        return true;
    }

    bool covers(const std::u32string& chars) {
        return std::all_of(chars.begin(), chars.end(), [&](char32_t c) { return chain_font_for(c) >= 0; });
    }

    // Coverage is checked again before each candidate, so the chain takes fonts in order of
    // preference and stops growing once every character has one.
    void add_covering(const char* pattern, const std::u32string& chars) {
        for (auto& c : fc_sorted(pattern, chars)) {
            if (covers(chars)) return;
            try_add(c.file, c.index, chars);
        }
    }

    void build_chain() {
        if (const char* env = std::getenv("CHROMAFALL_FONTS")) {
            std::string list = env;
            std::size_t start = 0;
            // "a.ttf:b.ttf" gives the ranges 0 to 5 and 6 to 11, then start becomes 12 and the
            // loop ends. Empty entries are skipped. The empty wanted set keeps every font that
            // opens, ahead of those found by searching.
            while (start <= list.size()) {
                const std::size_t end = std::min(list.find(':', start), list.size());
                if (end > start) try_add(list.substr(start, end - start), 0, {});
                start = end + 1;
            }
        }
        add_covering("sans-serif:weight=bold", latin_sample());
    }

    // The Chinese face (several MB) is read when the first character the Latin faces lack is
    // asked for, not before the first frame: the chain it makes is the one a full search at the
    // start would have made, as the Latin faces come first in it either way.
    void complete_chain() {
        // Set whether or not the search succeeds, so the costly pass over the system's fonts runs
        // once.
        complete = true;
        const std::u32string latin = latin_sample();
        const std::u32string chinese = decode_utf8(chinese_sample);
        add_covering("sans-serif:weight=bold", chinese);
        // The Latin sample is included so that the fixed paths can also supply Latin letters when
        // fontconfig gave none.
        std::u32string all = latin + chinese;
        for (const char* p : fixed_paths) {
            if (covers(all)) break;
            try_add(p, 0, all);
        }
        if (chain_font_for(U'游') < 0)
            log::warning(
                "fonts: no font with Chinese characters found; Chinese text will show boxes "
                "(install fonts-droid-fallback or a Noto CJK font)");
        for (std::size_t i = 0; i < chain.size(); ++i) log::print("fonts: ", i, " ", chain[i]->path);
    }

    // Reads the chain without growing it or touching font_of, so try_add and covers can use it
    // while the chain is being built.
    int chain_font_for(char32_t c) {
        for (std::size_t i = 0; i < chain.size(); ++i)
            if (TTF_Font* f = chain[i]->probe(); f && TTF_GlyphIsProvided32(f, c)) return int(i);
        return -1;
    }

    // Tries the cache, then the chain, then the chain after complete_chain, and last a search for
    // this one character. Returns -1 when all of them fail.
    int font_for(char32_t c) {
        if (auto it = font_of.find(c); it != font_of.end()) return it->second;
        int i = chain_font_for(c);
        if (i < 0 && ttf_ready && !complete) {
            complete_chain();
            i = chain_font_for(c);
        }
        // Space and control characters never start a search of their own.
        if (i < 0 && ttf_ready && c > 0x20) {
            const std::u32string one(1, c);
            for (auto& cand : fc_sorted("sans-serif:weight=bold", one))
                if (try_add(cand.file, cand.index, one)) break;
            i = chain_font_for(c);
        }
        // Stored last because try_add clears the map. A -1 is stored too, so a character no font
        // has is not searched for again until the chain grows.
        font_of[c] = i;
        return i;
    }
};

font_set& font_set::shared() {
    static font_set s;
    return s;
}

font_set::font_set() : impl_(std::make_unique<impl>()) {}
font_set::~font_set() = default;

bool font_set::ok() const { return impl_->error.empty(); }
const std::string& font_set::error() const { return impl_->error; }
std::size_t font_set::font_count() const { return impl_->chain.size(); }
const std::string& font_set::font_path(std::size_t i) const { return impl_->chain.at(i)->path; }
int font_set::font_for(char32_t code) { return impl_->font_for(code); }

text_layout font_set::layout(std::string_view utf8, int px, int align, bool with_glyphs) {
    text_layout out;
    auto& chain = impl_->chain;
    if (chain.empty()) return out;
    px = std::clamp(px, 1, 512);
    const std::u32string text = decode_utf8(utf8);

    struct pending {
        int font;
        int line;
        std::size_t first, last;  // code point range [first, last)
    };
    std::vector<pending> runs;
    int line = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\n') {
            ++line;
            continue;
        }
        // Every character is resolved before a sized font is opened, because this call may append
        // to the chain. A character without a font is counted and goes to font 0, which draws its
        // own missing-glyph shape.
        int f = impl_->font_for(c);
        if (f < 0) {
            ++out.missing;
            f = 0;
        }
        if (!runs.empty() && runs.back().font == f && runs.back().line == line && runs.back().last == i)
            runs.back().last = i + 1;
        else runs.push_back({f, line, i, i + 1});
    }
    const int lines = line + 1;

    // One baseline per line, deep enough for every font the text uses.
    int ascent = TTF_FontAscent(chain[0]->at(px));
    // SDL_ttf gives the descent as a negative number. An ascent of 15 and a descent of -4 make a
    // line height of 19, with baselines at 15 and 34. The first font counts even when no run uses
    // it, so empty text still has the height of one line.
    int descent = -TTF_FontDescent(chain[0]->at(px));
    for (auto& r : runs)
        if (TTF_Font* f = chain[std::size_t(r.font)]->at(px)) {
            ascent = std::max(ascent, TTF_FontAscent(f));
            descent = std::max(descent, -TTF_FontDescent(f));
        }
    out.line_height = ascent + descent;
    out.height = out.line_height * lines;
    for (int l = 0; l < lines; ++l) out.baselines.push_back(l * out.line_height + ascent);

    std::vector<int> line_width(std::size_t(lines), 0);
    for (auto& r : runs) {
        text_run tr;
        tr.font = r.font;
        tr.line = r.line;
        for (std::size_t i = r.first; i < r.last; ++i) append_utf8(tr.utf8, text[i]);
        int w = 0, h = 0;
        if (TTF_Font* f = chain[std::size_t(r.font)]->at(px)) TTF_SizeUTF8(f, tr.utf8.c_str(), &w, &h);
        // A run starts where the line's earlier runs end; alignment is added once the widest line
        // is known.
        tr.x = line_width[std::size_t(r.line)];
        tr.width = w;
        line_width[std::size_t(r.line)] += w;
        out.runs.push_back(std::move(tr));
    }
    out.width = *std::max_element(line_width.begin(), line_width.end());
    for (auto& tr : out.runs) {
        // In a text 100 wide, a line of 60 has 40 to spare and moves by 0, 20 or 40 for left,
        // centre or right.
        const int spare = out.width - line_width[std::size_t(tr.line)];
        tr.x += align < 0 ? 0 : align > 0 ? spare : spare / 2;
    }

    if (with_glyphs) {
        for (std::size_t k = 0; k < runs.size(); ++k) {
            TTF_Font* f = chain[std::size_t(runs[k].font)]->at(px);
            std::string prefix;
            for (std::size_t i = runs[k].first; i < runs[k].last; ++i) {
                glyph_info g;
                g.code = text[i];
                // Asked again rather than copied from the run, so a missing character reports -1
                // here although its run uses font 0.
                g.font = impl_->font_for(text[i]);
                g.line = runs[k].line;
                int pw = 0, ph = 0;
                // Measuring the text before the glyph includes kerning, which a sum of advances
                // would miss. The prefix is measured anew for each glyph, so the cost grows with
                // the square of the run's length.
                if (f && !prefix.empty()) TTF_SizeUTF8(f, prefix.c_str(), &pw, &ph);
                g.x = out.runs[k].x + pw;
                if (f) TTF_GlyphMetrics32(f, text[i], &g.min_x, &g.max_x, &g.min_y, &g.max_y, &g.advance);
                append_utf8(prefix, text[i]);
                out.glyphs.push_back(g);
            }
        }
    }
    return out;
}

image font_set::render(std::string_view utf8, int px, int align) {
    const text_layout lay = layout(utf8, px, align);
    if (lay.width <= 0 || lay.height <= 0) return {};
    // layout clamps its own copy of px, so the same clamp is needed here to draw at the size that
    // was measured.
    px = std::clamp(px, 1, 512);
    image img(lay.width, lay.height, rgba{255, 255, 255, 0});
    for (const auto& run : lay.runs) {
        TTF_Font* f = impl_->chain[std::size_t(run.font)]->at(px);
        if (!f || run.utf8.empty()) continue;
        SDL_Surface* raw = TTF_RenderUTF8_Blended(f, run.utf8.c_str(), SDL_Color{255, 255, 255, 255});
        if (!raw) continue;
        // RGBA32 fixes the byte order in memory on any platform, which is why the alpha can be
        // read as the fourth byte below.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        if (!s) continue;
        // SDL_ttf puts the baseline one font ascent below the surface's top. On a line with its
        // baseline at 15, a font of ascent 12 starts at row 3, so mixed fonts share the baseline.
        const int top = lay.baselines[std::size_t(run.line)] - TTF_FontAscent(f);
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            const int ty = top + y;
            if (ty < 0 || ty >= img.height) continue;
            const auto* row = static_cast<const std::uint8_t*>(s->pixels) + std::ptrdiff_t(y) * s->pitch;
            for (int x = 0; x < s->w; ++x) {
                const int tx = run.x + x;
                if (tx < 0 || tx >= img.width) continue;
                const unsigned a = row[x * 4 + 3];
                auto& d = img.at(tx, ty).a;
                // Coverage is combined rather than overwritten, so overlapping runs do not erase
                // each other: 128 over 128 gives 128 + 64 = 192. The sum cannot pass 255.
                d = std::uint8_t(a + (unsigned(d) * (255 - a) + 127) / 255);
            }
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }
    return img;
}

// Measures at the whole pixel size text_raster_px gives and scales the result: a width of 100 at
// raster size 32 is 75 for px 24.
vec2 measure_text(std::string_view utf8, float px) {
    const int raster = text_raster_px(px);
    const text_layout lay = font_set::shared().layout(utf8, raster);
    const float k = px / float(raster);
    return {float(lay.width) * k, float(lay.height) * k};
}

}  // namespace engine
