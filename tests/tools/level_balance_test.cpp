// The balance of docs/LEVELS.md, checked on one seed per level by the bot that measured it
// (build/tools/level_bot, which plays through the mouse's input path): doing nothing never earns
// the third star — from level 14 on not even the first — and a player who plays well reaches
// three stars. Each level is a test case of its own, so CTest runs them side by side.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "support/PlayedGame.h"

namespace ct {
namespace {

// From this level on, a level left alone ends without a single star (the levels before it bring
// their new layouts in calm enough that a lucky idle run may pass a few cars).
constexpr int kFirstLevelIdleEarnsNothing = 14;
constexpr int kLevels = 24;

// Runs the bot and returns its one result line, parsed.
nlohmann::json Play(int level, int seed, bool idle) {
    const std::string cmd = std::string(CROSSTOWN_LEVEL_BOT) + " --levels " + std::to_string(level) + " --seeds " +
                            std::to_string(seed) + (idle ? " --idle --longest 300" : " --longest 400") + " 2>/dev/null";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return nlohmann::json::parse(out, nullptr, false);
}

// The balance is the release game's; under AddressSanitizer the bot plays some fifty times
// slower (over a minute a run), which would cost CI half an hour. tools/soak.sh plays every
// level in that build instead.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

class LevelBalance : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (kSanitized) GTEST_SKIP() << "the bot's balance runs in the release build";
    }
};

TEST_P(LevelBalance, LeftAloneItEarnsNoThirdStar) {
    const int level = GetParam();
    const nlohmann::json run = Play(level, 1, true);
    ASSERT_TRUE(run.is_object()) << "the bot gave no result";
    EXPECT_LT(run["stars"].get<int>(), 3) << run.dump();
    if (level >= kFirstLevelIdleEarnsNothing) {
        EXPECT_EQ(run["stars"].get<int>(), 0) << run.dump();
    }
}

TEST_P(LevelBalance, PlayedWellItGivesThreeStars) {
    const int level = GetParam();
    // The bot reaches three stars on most seeds; the first of a few will do.
    nlohmann::json run;
    for (int seed = 1; seed <= 3; ++seed) {
        run = Play(level, seed, false);
        ASSERT_TRUE(run.is_object()) << "the bot gave no result";
        if (run["stars"] == 3) break;
    }
    EXPECT_EQ(run["stars"], 3) << run.dump();
    EXPECT_EQ(run["crashes"], 0) << run.dump();
}

TEST(LevelBalanceCoverage, EveryLevelOfTheGameIsChecked) { EXPECT_EQ(test::ShippedLevels(), kLevels); }

INSTANTIATE_TEST_SUITE_P(Levels, LevelBalance, ::testing::Range(1, kLevels + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             char name[16];
                             std::snprintf(name, sizeof name, "Level%02d", info.param);
                             return std::string(name);
                         });

}  // namespace
}  // namespace ct
