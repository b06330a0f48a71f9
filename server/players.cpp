/*
 * Checks what a player sends and hashes text. Ids and secrets must be lowercase hex of a fixed
 * length; names are trimmed, then decoded one character at a time and tested against a list of
 * allowed letters and signs. The functions share no state.
 */
#include "server/players.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <stdexcept>

namespace board {
namespace {

bool lower_hex(std::string_view s, std::size_t size) {
    if (s.size() != size) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// The next UTF-8 character of `s` (consumed), or -1 if its bytes are not well formed.
long next_code_point(std::string_view& s) {
    // Reads the first byte unchecked, so `s` must not be empty; the loop in clean_name sees to
    // that.
    const auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x80) {
        s.remove_prefix(1);
        return b0;
    }
    if ((b0 & 0xE0) == 0xC0 && s.size() >= 2 && (static_cast<unsigned char>(s[1]) & 0xC0) == 0x80) {
        // Five bits come from the first byte and six from the second: C3 80 gives 3 << 6 | 0 =
        // 0xC0, which is À.
        const long cp = long(b0 & 0x1F) << 6 | long(static_cast<unsigned char>(s[1]) & 0x3F);
        s.remove_prefix(2);
        // Refuses overlong forms: C0 A0 would decode to 0x20, a second spelling of the space.
        return cp >= 0x80 ? cp : -1;
    }
    return -1;  // the letters taken all lie below U+0800
}

bool allowed(long cp) {
    if ((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9')) return true;
    switch (cp) {
        case ' ':
        case '-':
        case '_':
        case '.':
        case '\'':
        case '!': return true;
        default: break;
    }
    // Latin letters with accents (À..ÿ without × and ÷, and Latin Extended-A).
    return (cp >= 0xC0 && cp <= 0x17F && cp != 0xD7 && cp != 0xF7);
}

}  // namespace

bool valid_player_id(std::string_view id) { return lower_hex(id, 32); }
bool valid_secret(std::string_view secret) { return lower_hex(secret, 64); }

std::optional<std::string> clean_name(std::string_view name) {
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    // This limit is in bytes and bounds the decoding; 16 characters of two bytes need only 32.
    if (name.empty() || name.size() > 64) return std::nullopt;
    std::string_view rest = name;
    int count = 0;
    while (!rest.empty()) {
        const long cp = next_code_point(rest);
        if (cp < 0 || !allowed(cp)) return std::nullopt;
        ++count;
    }
    if (count > 16) return std::nullopt;
    return std::string(name);
}

std::string sha256_hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("sha-256 failed");
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

bool same_hash(std::string_view a, std::string_view b) {
    // The sizes must match first, as CRYPTO_memcmp reads a.size() bytes from both.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace board
