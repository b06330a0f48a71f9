/*
 * Holds two xoshiro256** streams, game_random and effect_random, as function-local statics that
 * start from seeds 1 and 2 until seed_random reseeds them in place. Every draw goes through
 * next_u64, whose four-word state splitmix spreads out from one 64-bit seed.
 */
#include "engine/core/random.hpp"

namespace engine {
namespace {
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void random_stream::reseed(std::uint64_t seed) {
    // splitmix moves `seed` on by reference, so the four words come out different even for seed 0.
    for (auto& s : state_) s = splitmix(seed);
}

std::uint64_t random_stream::next_u64() {
    // xoshiro256**: the same sequence on every platform for the same seed.
    const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

int random_stream::range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Widened first, since hi - lo can overflow an int; range(3, 7) gives span 4, remainders 0 to
    // 3 and results 3 to 6.
    const auto span = std::uint64_t(std::int64_t(hi) - std::int64_t(lo));
    return int(std::int64_t(lo) + std::int64_t(next_u64() % span));
}

float random_stream::value() {
    // 24 bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    return float(next_u64() >> 40) / float((1u << 24) - 1);
}

float random_stream::range(float lo, float hi) { return lo + (hi - lo) * value(); }

random_stream& game_random() {
    static random_stream s(1);
    return s;
}

random_stream& effect_random() {
    static random_stream s(2);
    return s;
}

void seed_random(std::uint64_t seed) {
    game_random().reseed(seed);
    effect_random().reseed(effects_seed(seed));
}

}  // namespace engine
