#pragma once

#include <cstdint>
#include <string>

// The generator's only source of chance: seeded from the asset's name, so every file comes out the
// same whatever order the worker threads draw them in.
class Rng {
public:
    explicit Rng(uint64_t seed);
    explicit Rng(const std::string& name);

    uint64_t next();
    double uniform();                    // [0, 1)
    double range(double lo, double hi);  // [lo, hi)
    int integer(int lo, int hi);         // [lo, hi]

private:
    uint64_t state_;
};
