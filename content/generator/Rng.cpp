/*
 * Turns a name into a 64-bit state by hashing, then steps that state once per draw, so equal names
 * give equal sequences.
 */
#include "Rng.h"

namespace {
uint64_t hashName(const std::string& name) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : name) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}
}  // namespace

Rng::Rng(uint64_t seed) : state_(seed ? seed : 0x9e3779b97f4a7c15ull) {}

Rng::Rng(const std::string& name) : Rng(hashName(name)) {}

uint64_t Rng::next() {
    // splitmix64: tiny, fast and well mixed, which is all decoration needs.
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

double Rng::uniform() {
    // Keeps the top 53 bits, which a double holds exactly, so the result stays below 1.
    return (next() >> 11) * (1.0 / 9007199254740992.0);
}

double Rng::range(double lo, double hi) {
    return lo + (hi - lo) * uniform();
}

int Rng::integer(int lo, int hi) {
    // For 0 to 3, a draw of 0.9 gives 3.6, cut to 3.
    return lo + static_cast<int>(uniform() * (hi - lo + 1));
}
