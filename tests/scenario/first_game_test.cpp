// A new player's first game, played by the real program with a script: the menu, the play
// button, the first lesson, traffic until the first crash, the revive offer running out, the
// level's end with its coins, and the save that --dump-save shows afterwards.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TempAssets.h"

namespace ct {
namespace {

// Runs the program as a child process and judges it only by its exit status, its output and the
// files it leaves. The first test plays a scripted game, parses the event file it wrote, then
// compares the figures of the level_end event with the save that a second run prints. The second
// test feeds the dump option a broken file. RunCapture returns stdout and drops stderr; it reads
// to the end of the pipe before pclose, since pclose waits for a child that could itself be
// blocked on a full pipe.
std::string RunCapture(const std::string& args, int& status) {
    std::string cmd = std::string(CROSSTOWN_BINARY) + " " + args + " 2>/dev/null";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    // pclose gives a wait status, not an exit code, so it has to be unpacked. Anything but a
    // normal exit becomes -1, which cannot be mistaken for success.
    int raw = pclose(p);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

TEST(FirstGame, MenuLessonTrafficCrashAndTheStoredResult) {
    test::TempDir data;
    const std::string events = (data.path() / "events.jsonl").string();
    // The unnamed stream is destroyed at the end of this statement, so the script is flushed and
    // closed before the program reads it.
    std::ofstream(data.path() / "play.txt") << "1.0 click Canvas/levels_panel/play\n"
                                               "# the lesson: tap anywhere at the first hint, then tap the car\n"
                                               "6.0 tap-screen 360 1000\n"
                                               "11.0 tap -1.14 -0.2\n";
    int status = -1;
    RunCapture("--headless --start menu --run-for 150 --seed 5 --ads off --data-dir " + data.str() + " --events " +
                   events + " --script " + (data.path() / "play.txt").string(),
               status);
    ASSERT_EQ(status, 0);

    std::vector<nlohmann::json> log;
    std::ifstream in(events);
    for (std::string line; std::getline(in, line);) log.push_back(nlohmann::json::parse(line));
    // Returns a pointer into log, so log must not change afterwards; null means that no event of
    // the type was written.
    auto first = [&](const std::string& type) -> const nlohmann::json* {
        for (const auto& e : log)
            if (e["type"] == type) return &e;
        return nullptr;
    };
    ASSERT_TRUE(first("scene"));
    EXPECT_EQ((*first("scene"))["name"], "menu");
    std::vector<std::string> scenes;
    for (const auto& e : log)
        if (e["type"] == "scene") scenes.push_back(e["name"]);
    // Compares order and count too: a level that was loaded twice would add a third entry and fail
    // here.
    EXPECT_EQ(scenes, (std::vector<std::string>{"menu", "main"})) << "the play button opened level 1";

    const nlohmann::json* tap = first("car_tapped");
    ASSERT_TRUE(tap);
    EXPECT_EQ((*tap)["car"], "map1tutorial_car1") << "the lesson's car was released by the player's tap";
    const nlohmann::json* passed = first("car_passed");
    ASSERT_TRUE(passed) << "cars leave the map and are counted";

    const nlohmann::json* end = first("level_end");
    ASSERT_TRUE(end) << "nobody stops the cars: a crash ends the level once the revive offer runs out";
    ASSERT_TRUE(first("accident"));
    ASSERT_TRUE(first("revive_offered"));
    EXPECT_EQ((*first("revive_answer"))["state"], -1);
    EXPECT_EQ((*end)["level"], 1);
    EXPECT_TRUE((*end)["record"]);
    const int cars = (*end)["carsPass"], stars = (*end)["stars"], coins = (*end)["coins"];
    EXPECT_GT(cars, 0);
    EXPECT_GT(coins, 0);

    // The result is in the save file.
    std::string dump = RunCapture("--data-dir " + data.str() + " --dump-save " + (data.path() / "gamedata.gd").string(),
                                  status);
    ASSERT_EQ(status, 0) << dump;
    nlohmann::json save = nlohmann::json::parse(dump);
    EXPECT_EQ(save["levelData"][0]["carsPass"], cars);
    EXPECT_EQ(save["levelData"][0]["stars"], stars);
    // The stored money equals this one level's coins because the player began with an empty data
    // directory.
    EXPECT_EQ(save["player_money"], coins);
}

TEST(FirstGame, DumpSaveOfAnUnreadableFileIsAClearErrorAndExitOne) {
    test::TempDir data;
    std::ofstream(data.path() / "broken.gd") << "not a save";
    int status = -1;
    // Joins stderr to the captured text, which RunCapture would throw away, so the message is
    // found on either stream.
    std::string cmd = std::string(CROSSTOWN_BINARY) + " --data-dir " + data.str() + " --dump-save " +
                      (data.path() / "broken.gd").string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int raw = pclose(p);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("broken.gd"), std::string::npos) << out;
}

}  // namespace
}  // namespace ct
