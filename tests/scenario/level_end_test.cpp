// The end of a level, played headless by the real program: once the level has ended nothing is
// judged and nothing sounds, although the people of level 7 keep walking into the stopped cars.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TempAssets.h"

namespace ct {
namespace {

std::vector<nlohmann::json> PlayHeadless(const std::string& args, const test::TempDir& data) {
    const std::string events = (data.path() / "events.jsonl").string();
    const std::string cmd = std::string(CROSSTOWN_BINARY) + " --headless --ads off --data-dir " + data.str() +
                            " --events " + events + " " + args + " > /dev/null 2>&1";
    const int raw = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;
    std::vector<nlohmann::json> out;
    std::ifstream in(events);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    return out;
}

TEST(LevelEndHeadless, NothingIsJudgedAndNothingSoundsOnceTheLevelHasEnded) {
    // Nobody taps: the people's crossing penalties reach the limit, the revive is declined by
    // the countdown, the level ends and the reward panel opens.
    test::TempDir data;
    const auto events = PlayHeadless("--start main:7 --seed 1 --run-for 110", data);
    double endedAt = -1;
    int judgedAfter = 0, soundsAfter = 0, buzzesAfter = 0;
    for (const auto& e : events) {
        if (e["type"] == "level_end" && endedAt < 0) endedAt = e["t"];
        if (endedAt < 0 || e["t"].get<double>() <= endedAt) continue;
        if (e["type"] == "penalty") {
            ++judgedAfter;
            EXPECT_EQ(e["counted"], false);
            EXPECT_EQ(e.value("reason", ""), "level_over");
        }
        // The reward panel's fanfare is the one sound after the end.
        if (e["type"] == "sound" && e["name"] != "victory") ++soundsAfter;
        if (e["type"] == "vibration") ++buzzesAfter;
    }
    ASSERT_GT(endedAt, 0) << "the level never ended";
    EXPECT_EQ(judgedAfter, 0) << "people that walk into stopped cars after the end raise nothing";
    EXPECT_EQ(soundsAfter, 0);
    EXPECT_EQ(buzzesAfter, 0);
}

}  // namespace
}  // namespace ct
