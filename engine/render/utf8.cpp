/*
 * Converts text between UTF-8 bytes and code points and picks the whole-pixel size at which text
 * is rasterised. The decoder replaces a byte it cannot use with U+FFFD and carries on, so bad
 * input never stops it.
 */
#include "engine/render/fonts.hpp"

#include <cmath>

namespace engine {

std::u32string decode_utf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length; 0 marks a stray continuation byte or an
        // invalid lead. E4 BD A0 has length 3, and cp goes 0x4, 0x13D, 0x4F60.
        int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
        char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1Fu) : len == 3 ? (b0 & 0x0Fu) : (b0 & 0x07u);
        bool ok = len > 0 && i + std::size_t(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto b = static_cast<unsigned char>(s[i + std::size_t(k)]);
            if ((b & 0xC0u) != 0x80u) ok = false;
            cp = (cp << 6) | (b & 0x3Fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        static constexpr char32_t min_for_len[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (cp < min_for_len[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Step over one byte, not len: the bytes after a broken lead may begin a valid
            // character.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += std::size_t(len);
    }
    return out;
}

void append_utf8(std::string& out, char32_t c) {
    auto put = [&](unsigned v) { out.push_back(static_cast<char>(v)); };
    if (c < 0x80) {
        put(unsigned(c));
    } else if (c < 0x800) {
        put(0xC0u | unsigned(c >> 6));
        put(0x80u | unsigned(c & 0x3F));
    } else if (c < 0x10000) {
        put(0xE0u | unsigned(c >> 12));
        put(0x80u | unsigned((c >> 6) & 0x3F));
        put(0x80u | unsigned(c & 0x3F));
    } else {
        put(0xF0u | unsigned(c >> 18));
        put(0x80u | unsigned((c >> 12) & 0x3F));
        put(0x80u | unsigned((c >> 6) & 0x3F));
        put(0x80u | unsigned(c & 0x3F));
    }
}

int text_raster_px(float px) {
    // Negated so that NaN also ends here instead of reaching lround.
    if (!(px > 1)) return 1;
    if (px > 512) return 512;
    const int n = int(std::lround(px));
    if (n <= 48) return n;
    const int step = n <= 96 ? 1 : n <= 192 ? 2 : n <= 384 ? 4 : 8;
    // Rounds to the nearest multiple of step, halves upward: 101 has step 2 and gives 102.
    return (n + step / 2) / step * step;
}

}  // namespace engine
