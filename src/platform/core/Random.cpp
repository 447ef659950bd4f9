/*
 * Holds the one generator behind the static Random calls, created on first use with seed 0 until
 * another seed is set.
 */
#include "platform/core/Random.h"

#include <chrono>

namespace ct {

RandomGenerator& Random::Generator() {
    static RandomGenerator generator;
    return generator;
}

uint64_t Random::SeedFromClock() {
    const uint64_t seed = static_cast<uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    Seed(seed);
    return seed;
}

}  // namespace ct
