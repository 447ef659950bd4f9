/*
 * Produces repeatable random numbers from four words of state. Next is the only source of bits:
 * Below turns them into an even choice, both Range forms build on Below, and Percent on the
 * integer Range. Adding, removing or reordering draws therefore changes all that follow for a
 * given seed.
 */
#include "platform/core/RandomGenerator.h"

namespace ct {
namespace {

constexpr uint64_t RotateLeft(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

constexpr uint32_t kFloatSteps = 1u << 24;  // float has 24 bits of mantissa

}  // namespace

void RandomGenerator::Seed(uint64_t seed) {
    // SplitMix64 advances seed at each call, so the four words differ and cannot all be zero, a
    // state Next would never leave.
    for (uint64_t& word : state_) word = SplitMix64(seed);
}

void RandomGenerator::SetState(uint64_t s0, uint64_t s1, uint64_t s2, uint64_t s3) {
    state_[0] = s0;
    state_[1] = s1;
    state_[2] = s2;
    state_[3] = s3;
}

uint64_t RandomGenerator::Next() {
    const uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
}

uint64_t RandomGenerator::Below(uint64_t bound) {
    if (bound == 0) return 0;
    // Reject the low values that would make some residues more likely than others.
    const uint64_t threshold = (0 - bound) % bound;
    // With bound 3 the threshold is 1: only r = 0 is drawn again, and the other 2^64 - 1 values
    // split evenly.
    for (;;) {
        uint64_t r = Next();
        if (r >= threshold) return r % bound;
    }
}

int RandomGenerator::Range(int a, int b) {
    if (b <= a) return a;
    // Widened before subtracting, since -2000000000 to 2000000000 spans more than an int holds.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    return static_cast<int>(a + static_cast<int64_t>(Below(span)));
}

float RandomGenerator::Range(float a, float b) {
    // The + 1 lets the draw reach kFloatSteps itself, and so t = 1.
    const double t = static_cast<double>(Below(kFloatSteps + 1)) / kFloatSteps;
    // Weighted this way, t = 0 gives exactly a and t = 1 exactly b.
    return static_cast<float>(a * (1.0 - t) + b * t);
}

// 0 never succeeds and 100 always does, yet both still use up a draw.
bool RandomGenerator::Percent(int percent) { return Range(1, 101) <= percent; }

}  // namespace ct
