// The only source of chance in the game: seeded, so the same seed replays the same run.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    static Random* shared();

    void setSeed(std::uint64_t seed);
    std::uint64_t getSeed() const { return seed_; }
    // Uniform integer in [lo, hi], both ends included; lo > hi gives lo.
    int nextInt(int lo, int hi);
    // Uniform real in [0, 1).
    float nextFloat01();
    // Uniform real in [lo, hi).
    float nextFloat(float lo, float hi);
    // Uniform real in [-1, 1) (particle variances).
    float nextMinus1To1();

private:
    std::uint64_t nextBits();

    std::uint64_t seed_ = 1;
    std::uint64_t state_ = 0;
    bool seeded_ = false;
};

}  // namespace engine
