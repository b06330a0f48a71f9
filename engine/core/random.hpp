#pragma once
// Seeded random streams: one for game rules, one for pure effects, so effects never change play.
#include <array>
#include <cstdint>

namespace engine {

class random_stream {
public:
    explicit random_stream(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);

    /// Integer in [lo, hi): includes the lower and excludes the upper bound; lo when hi <= lo.
    int range(int lo, int hi);
    /// Real number in [lo, hi], both ends included.
    float range(float lo, float hi);
    /// Real number in [0, 1], both ends included.
    float value();
    std::uint64_t next_u64();

    /// Where the stream stands: a stream given it again goes on with the same numbers.
    using position = std::array<std::uint64_t, 4>;
    position state() const { return state_; }
    void set_state(const position& p) { state_ = p; }

private:
    position state_{};
};

/// The stream for game rules (spawns, modes, odds). Seeded by --seed.
random_stream& game_random();
/// The stream for looks only (particles, shakes).
random_stream& effect_random();
/// Seeds both streams from one number: the rules stream with it, the effects stream with
/// `effects_seed(seed)`.
void seed_random(std::uint64_t seed);
constexpr std::uint64_t effects_seed(std::uint64_t seed) { return seed ^ 0x5DEECE66Dull; }

}  // namespace engine
