#include "platform/services/BrowserVibrator.h"

#include <gtest/gtest.h>

namespace ct {
namespace {

TEST(BrowserVibratorTest, APageThatCanVibrateIsAModernDeviceWithoutAmplitudeControl) {
    BrowserVibrator page(true);
    EXPECT_TRUE(page.IsAndroid());
    EXPECT_EQ(page.ApiLevel(), BrowserVibrator::kApiLevel);
    EXPECT_TRUE(page.HasVibrator());
    EXPECT_FALSE(page.HasAmplitudeControl());

    BrowserVibrator without(false);
    EXPECT_FALSE(without.IsAndroid());
    EXPECT_EQ(without.ApiLevel(), 0);
    EXPECT_FALSE(without.HasVibrator());
}

TEST(BrowserVibratorTest, WaveformsBecomePatternsThatStartWithAVibration) {
    struct Case {
        std::vector<int64_t> timings;
        std::vector<int64_t> pattern;
    } cases[] = {
        // The "time" penalty: four pulses of 50 ms, 10 ms apart, from the start.
        {{0, 50, 10, 50, 10, 50, 10, 50, 10}, {50, 10, 50, 10, 50, 10, 50, 10}},
        // A pause first: an empty vibration, then the pause.
        {{100, 50}, {0, 100, 50}},
        {{0}, {}},
        {{}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(BrowserVibrator::PatternOf(Waveform{c.timings, -1}), c.pattern);
}

}  // namespace
}  // namespace ct
