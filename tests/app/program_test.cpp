// The program as a player or a tool runs it: its command line, its exit status, its output.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "game/SaveFile.h"
#include "support/TempAssets.h"

namespace ct {
namespace {

struct RunResult {
    int status = -1;
    std::string output;  // stdout and stderr together
};

RunResult RunCrosstown(const std::string& args) {
    std::string cmd = std::string(CROSSTOWN_BINARY) + " " + args + " 2>&1";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

int LineCount(const std::string& s) {
    int lines = 0;
    for (char c : s) lines += c == '\n';
    return lines;
}

TEST(Program, BadArgumentsAreOneLineNamingThemAndExitTwo) {
    struct Case {
        const char* args;
        const char* mentions;
    } cases[] = {
        {"--bogus", "--bogus"},
        {"--seed abc", "--seed"},
        {"--start nowhere", "--start"},
        {"--run-for -3", "--run-for"},
        {"--screenshot 3:shot.bmp", "--screenshot"},
        {"--ads sometimes", "--ads"},
    };
    for (const Case& c : cases) {
        RunResult r = RunCrosstown(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(LineCount(r.output), 1) << c.args << ": " << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << r.output;
    }
}

TEST(Program, HelpAndVersion) {
    RunResult help = RunCrosstown("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("--headless"), std::string::npos);
    RunResult version = RunCrosstown("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.output.find("crosstown"), std::string::npos);
}

TEST(Program, HeadlessRunOfTheFirstSceneEndsCleanly) {
    test::TempDir data;
    RunResult r = RunCrosstown("--headless --run-for 5 --seed 1 --data-dir " + data.str());
    EXPECT_EQ(r.status, 0) << r.output;
    std::ifstream log(data.path() / "log.txt");
    EXPECT_TRUE(log.good()) << "the log file is written in the data directory";
}

TEST(Program, MalformedDataIsOneClearErrorAndExitOne) {
    test::TempDir data;
    test::TempDir assets;
    {
        std::filesystem::create_directories(assets.path() / "scenes");
        std::ofstream(assets.path() / "scenes" / "splash.json")
            << R"({"objects": [{"name": "x", "components": [{"type": "Camera", "orthographicSize": "big"}]}]})";
    }
    std::string cmd = "CROSSTOWN_ASSETS=" + assets.str() + " " + std::string(CROSSTOWN_BINARY) +
                      " --headless --run-for 1 --data-dir " + data.str() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int raw = pclose(p);
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    EXPECT_NE(out.find("assets/scenes/splash.json: objects[0].components[0].orthographicSize: expected a number"),
              std::string::npos)
        << out;
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What a person sees in the terminal: the record alone, ending its last line, with nothing
// of the game's start-up before it.
TEST(Program, DumpSavePrintsTheRecordAloneEndingWithANewline) {
    test::TempDir dir;
    SaveGameData save;
    save.player_money = 1234;
    save.levelData = std::vector<LevelData>(2);
    save.player_upgrades = std::vector<std::string>{"penalty_1"};
    save.player_cars = std::vector<std::string>{"car_01"};
    ASSERT_TRUE(SaveFile::Write((dir.path() / "gamedata.gd").string(), save));
    RunResult r = RunCrosstown("--dump-save " + (dir.path() / "gamedata.gd").string());
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_FALSE(r.output.empty());
    EXPECT_EQ(r.output.front(), '{') << r.output;
    EXPECT_EQ(r.output.substr(r.output.size() - 2), "}\n");
    EXPECT_NE(r.output.find("\"player_money\": 1234"), std::string::npos) << r.output;
}

// A bug report: a player's windowed run (the window on SDL's dummy driver, the player's
// presses fed in by a script) is recorded, and the recording replayed headless gives the
// same game, frame for frame, although the window's frames had uneven lengths.
TEST(Program, ARecordedWindowedRunReplaysHeadlessToTheSameEvents) {
    test::TempDir dir;
    const std::filesystem::path played = dir.path() / "played.jsonl", replayed = dir.path() / "replayed.jsonl";
    const std::filesystem::path record = dir.path() / "bug.txt";
    std::ofstream(dir.path() / "player.txt") << "0.8 click Canvas/levels_panel/play\n3.5 tap-screen 360 1000\n";
    RunResult window = RunCrosstown("--start menu --seed 11 --ads off --run-for 5 --data-dir " + (dir.path() / "d").string() +
                                    " --script " + (dir.path() / "player.txt").string() + " --events " +
                                    played.string() + " --record " + record.string());
    ASSERT_EQ(window.status, 0) << window.output;
    const std::string recording = ReadAll(record);
    EXPECT_NE(recording.find("--seed 11 --start menu --ads off"), std::string::npos) << "the header says how to replay";
    EXPECT_NE(recording.find(" press-screen "), std::string::npos);
    EXPECT_NE(recording.find(" frame-time "), std::string::npos);
    ASSERT_TRUE(std::filesystem::exists(record.string() + ".data")) << "the data directory as it was at the start";

    std::filesystem::copy(record.string() + ".data", dir.path() / "replay");
    RunResult replay = RunCrosstown("--headless --start menu --seed 11 --ads off --data-dir " +
                                    (dir.path() / "replay").string() + " --script " + record.string() + " --events " +
                                    replayed.string());
    ASSERT_EQ(replay.status, 0) << replay.output;
    const std::string a = ReadAll(played), b = ReadAll(replayed);
    EXPECT_NE(a.find("\"name\":\"main\""), std::string::npos) << "the recorded press opened the level:\n" << a;
    EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace ct
