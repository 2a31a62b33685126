#include "engine/core/Random.h"

namespace engine {

Random* Random::shared() {
    static Random* random = new Random();
    return random;
}

void Random::setSeed(std::uint64_t seed) {
    seed_ = seed;
    state_ = seed;
    seeded_ = true;
}

std::uint64_t Random::nextBits() {
    // splitmix64: tiny, fast and identical on every platform, so runs replay bit for bit.
    if (!seeded_) setSeed(seed_);
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Random::nextInt(int lo, int hi) {
    if (hi <= lo) return lo;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<long long>(hi) - lo) + 1;
    // Rejection keeps every value equally likely.
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t bits;
    do {
        bits = nextBits();
    } while (bits >= limit);
    return static_cast<int>(lo + static_cast<long long>(bits % span));
}

float Random::nextFloat01() {
    // 24 random bits: every float in [0, 1) with that spacing, never 1.
    return static_cast<float>(nextBits() >> 40) / 16777216.0f;
}

float Random::nextFloat(float lo, float hi) {
    return lo + (hi - lo) * nextFloat01();
}

float Random::nextMinus1To1() {
    return nextFloat01() * 2.0f - 1.0f;
}

}  // namespace engine
