#pragma once
// xoshiro256** seeded through splitmix64. Written out here rather than taken from <random>
// because the standard distributions differ between library versions, and a --seed run must
// replay the same game on every machine.
#include <cstdint>

namespace ct {

class RandomGenerator {
public:
    explicit RandomGenerator(uint64_t seed = 0) { Seed(seed); }

    // Fills the state from the seed with splitmix64 (any seed, zero included, is fine).
    void Seed(uint64_t seed);

    // The next 64 raw bits.
    uint64_t Next();

    // Uniform in [0, bound), without modulo bias; 0 when bound is 0.
    uint64_t Below(uint64_t bound);

    // Integer in [a, b): b excluded; a when b <= a.
    int Range(int a, int b);

    // Float in [a, b] with both ends reachable: one of 2^24 + 1 evenly spaced points.
    float Range(float a, float b);

    // Draws an integer from 1 to 100 and succeeds when it is at most percent.
    bool Percent(int percent);

    // Direct access for tests of the algorithm itself.
    void SetState(uint64_t s0, uint64_t s1, uint64_t s2, uint64_t s3);

private:
    uint64_t state_[4];
};

}  // namespace ct
