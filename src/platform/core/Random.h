#pragma once
// The game's one random generator: every draw of the game goes through here, so a run seeded
// with --seed repeats exactly. Main thread only.
#include <cstdint>

#include "platform/core/RandomGenerator.h"

namespace ct {

class Random {
public:
    // Integer in [a, b): b excluded; a when b <= a.
    static int Range(int a, int b) { return Generator().Range(a, b); }
    // Float in [a, b], both ends included.
    static float Range(float a, float b) { return Generator().Range(a, b); }
    // A percentage chance: an integer from 1 to 100 at most percent.
    static bool Percent(int percent) { return Generator().Percent(percent); }

    static void Seed(uint64_t seed) { Generator().Seed(seed); }
    // Seeds from the clock and returns the seed, so that the run can be logged and repeated.
    static uint64_t SeedFromClock();

    static RandomGenerator& Generator();
};

}  // namespace ct
