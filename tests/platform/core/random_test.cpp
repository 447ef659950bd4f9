/*
 * Pins the random source down in two ways: exact outputs for a known state and seed, and the
 * bounds and frequencies of the ranges and percentages built on it. Local generators start from a
 * fixed state or seed, so results do not vary from run to run. The static Random is used only for
 * the replay check, which seeds it before each draw.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace ct {
namespace {

TEST(RandomTest, GeneratorMatchesTheReferenceSequence) {
    // The published xoshiro256** outputs for the state {1, 2, 3, 4}.
    RandomGenerator generator;
    generator.SetState(1, 2, 3, 4);
    // The first output comes from the second state word alone: 2 * 5 = 10, rotated left by 7 is
    // 1280, times 9 is 11520. The step then turns that word into 2 ^ (3 ^ 1) = 0, which gives the
    // 0 that follows.
    EXPECT_EQ(generator.Next(), 11520u);
    EXPECT_EQ(generator.Next(), 0u);
    EXPECT_EQ(generator.Next(), 1509978240u);
    EXPECT_EQ(generator.Next(), 1215971899390074240u);
}

TEST(RandomTest, ASeedReplaysTheSameDrawsOnEveryMachine) {
    // Pinned values: a change here breaks every recorded --seed run.
    RandomGenerator generator(42);
    std::vector<int> ints;
    for (int i = 0; i < 6; ++i) ints.push_back(generator.Range(0, 1000));
    EXPECT_EQ(ints, (std::vector<int>{742, 102, 9, 193, 476, 584}));
    // Drawn from the same stream after the six integers, so it also pins how much of the stream
    // they use up.
    EXPECT_EQ(generator.Range(0.0f, 1.0f), 0.0705638528f);

    Random::Seed(7);
    int first = Random::Range(0, 1 << 30);
    Random::Seed(7);
    EXPECT_EQ(Random::Range(0, 1 << 30), first);
}

TEST(RandomTest, IntegerRangeExcludesTheUpperBound) {
    struct Case { int a, b, lowest, highest; } cases[] = {
        {0, 1, 0, 0},
        {5, 5, 5, 5},    // empty range gives a
        {5, 3, 5, 5},    // reversed range gives a
        {-3, 3, -3, 2},
        {1, 101, 1, 100},
        {INT_MIN, INT_MIN + 2, INT_MIN, INT_MIN + 1},
        {INT_MAX - 2, INT_MAX, INT_MAX - 2, INT_MAX - 1},
    };
    RandomGenerator generator(1);
    for (const Case& c : cases) {
        int lowest = INT_MAX, highest = INT_MIN;
        // Enough draws to meet both ends: in the widest case, 100 values, a given one is missed
        // with chance 0.99^2000, about 2e-9.
        for (int i = 0; i < 2000; ++i) {
            int v = generator.Range(c.a, c.b);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        EXPECT_EQ(lowest, c.lowest) << c.a << ".." << c.b;
        EXPECT_EQ(highest, c.highest) << c.a << ".." << c.b;
    }
    for (int i = 0; i < 1000; ++i) {
        // The width of this range is 4294967295, more than an int holds, so a width computed in
        // int would overflow.
        int v = generator.Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
    }
}

TEST(RandomTest, FloatRangeReachesBothEndsAndStaysInside) {
    RandomGenerator generator(3);
    bool sawLow = false, sawHigh = false;
    // The cap of 67108864 draws makes an end that is never reached fail the checks below instead
    // of looping forever.
    for (int i = 0; i < (1 << 26) && !(sawLow && sawHigh); ++i) {
        float v = generator.Range(-0.3f, 0.7f);
        ASSERT_GE(v, -0.3f);
        ASSERT_LE(v, 0.7f);
        sawLow |= v == -0.3f;
        sawHigh |= v == 0.7f;
    }
    EXPECT_TRUE(sawLow);
    EXPECT_TRUE(sawHigh);
    EXPECT_EQ(generator.Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, PercentAndTwoWayChoicesAreFair) {
    RandomGenerator generator(11);
    int zeros = 0, percent30 = 0, never = 0, always = 0;
    const int draws = 10000;
    for (int i = 0; i < draws; ++i) {
        zeros += generator.Range(0, 2) == 0;
        percent30 += generator.Percent(30);
        never += generator.Percent(0);
        always += generator.Percent(100);
    }
    EXPECT_NEAR(zeros, draws / 2, 200);  // four standard deviations
    // The deviation here is sqrt(10000 * 0.3 * 0.7), about 46, so 200 is slightly more than four
    // of them.
    EXPECT_NEAR(percent30, draws * 3 / 10, 200);
    EXPECT_EQ(never, 0);
    EXPECT_EQ(always, draws);
}

}  // namespace
}  // namespace ct
