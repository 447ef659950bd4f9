// The program as a player or a tool runs it: its command line, its exit status, its output.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <thread>
#include <vector>

#include "game/SaveFile.h"
#include "platform/scene/Assets.h"
#include "support/TempAssets.h"

namespace ct {
namespace {

// Starts the built game as a separate process and judges it from outside: exit status, terminal
// output and the files it leaves in its data directory. Most tests use RunCrosstown, which waits
// for the end and returns a RunResult; the signal test needs a process that is still running, so
// it uses StartCrosstown and WaitFor instead. The statuses expected are 0 for a good run, 1 for
// bad data or an unreadable save, and 2 for a bad command line. Temporary folders keep the runs
// apart.
struct RunResult {
    int status = -1;
    std::string output;  // stdout and stderr together
};

// The command goes through a shell, so args is split at spaces and paths in it must contain none.
// The environment text, such as "NAME=value", stands before the program and so applies to that one
// run. Blocks until the program closes its output and ends.
RunResult RunCrosstown(const std::string& args, const std::string& environment = "") {
    std::string cmd = environment + " " + std::string(CROSSTOWN_BINARY) + " " + args + " 2>&1";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    // The status is still -1 here, which equals none of the expected exit codes, so a failed start
    // cannot pass as a result.
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    // pclose returns a wait status and not the exit code: on Linux an exit with 2 arrives as 512,
    // and WEXITSTATUS turns it back into 2.
    int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

// Counts line breaks, not pieces of text: "a\nb" gives 1 and "a" gives 0. A message expected to be
// one line must therefore end with its line break.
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
        // Looks only for the option's name, so the wording of the message can change freely.
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << r.output;
    }
}

TEST(Program, EachBadCommandLineIsOneLineExitTwoAndTouchesNothing) {
    // Checked before the data directory, the log or the save are touched: the data directory
    // named here is never made.
    test::TempDir tmp;
    const std::string dir = tmp.str();
    // Only named, not created. Its parent exists, so the program could make it, and finding it
    // later means a run got further than its argument checks.
    const std::string never = dir + "/never";
    std::filesystem::create_directory(dir + "/folder");
    std::ofstream(dir + "/file") << "x";
    // The first line is a valid command and the second is not, so the error has to point to
    // bad.txt:2.
    std::ofstream(dir + "/bad.txt") << "1 tap 0 0\n2 wiggle\n";
    struct Case {
        std::string args;
        const char* mentions;
    } cases[] = {
        {"--script " + dir + "/folder", "--script"},
        {"--script " + dir + "/none.txt", "--script"},
        {"--script " + dir + "/bad.txt", "bad.txt:2"},
        {"--start main:99", "--start main:99"},
        {"--log " + dir + "/missing/log.txt", "--log"},
        {"--events " + dir + "/missing/e.jsonl", "--events"},
        {"--events " + dir + "/folder", "--events"},
        {"--screenshot 1:" + dir + "/missing/shot.png", "--screenshot"},
    };
    for (const Case& c : cases) {
        // The options before c.args are good on their own, which leaves the one under test as the
        // only fault.
        RunResult r = RunCrosstown("--headless --run-for 1 --data-dir " + never + " " + c.args);
        EXPECT_EQ(r.status, 2) << c.args << ": " << r.output;
        EXPECT_EQ(LineCount(r.output), 1) << c.args << ": " << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << r.output;
        EXPECT_FALSE(std::filesystem::exists(never)) << c.args;
    }
    // Here the data directory itself is the fault: a plain file, and a path below a plain file.
    // Neither can be created as a directory, whatever rights the user running the test has.
    for (const std::string& dataDir : {dir + "/file", dir + "/file/sub"}) {
        RunResult r = RunCrosstown("--headless --run-for 1 --data-dir " + dataDir);
        EXPECT_EQ(r.status, 2) << dataDir;
        EXPECT_EQ(LineCount(r.output), 1) << r.output;
        EXPECT_NE(r.output.find("--data-dir"), std::string::npos) << r.output;
    }
}

TEST(Program, DumpSaveAnswersInOneLineOrPrintsTheRecordWithOddBytesEscaped) {
    test::TempDir tmp;
    SaveGameData save;
    save.player_money = 7;
    // The bytes ff and fe cannot occur in UTF-8, so JSON cannot carry them as they are. "vélo" is
    // valid UTF-8 beyond ASCII and must come out unchanged.
    save.player_cars = std::vector<std::string>{"car_01", std::string("car\xff\xfe_99"), "vélo"};
    ASSERT_TRUE(SaveFile::Write(tmp.str() + "/odd.gd", save));
    std::ofstream(tmp.str() + "/damaged.gd") << "CTSAVE1 and noise";
    RunResult odd = RunCrosstown("--dump-save " + tmp.str() + "/odd.gd");
    EXPECT_EQ(odd.status, 0) << odd.output;
    // Parsing the whole output also shows that nothing else was printed, since stderr is mixed in
    // and any extra text would make parse throw.
    const nlohmann::json j = nlohmann::json::parse(odd.output);
    // After parsing, the odd bytes are ordinary characters: a backslash, an x and two hex digits
    // for each byte.
    EXPECT_EQ(j["player_cars"], (nlohmann::json{"car_01", "car\\xff\\xfe_99", "vélo"}));
    for (const std::string file : {"/none.gd", "/damaged.gd"}) {
        RunResult r = RunCrosstown("--dump-save " + tmp.str() + file);
        EXPECT_EQ(r.status, 1) << file;
        EXPECT_EQ(LineCount(r.output), 1) << r.output;
        EXPECT_NE(r.output.find(file), std::string::npos) << r.output;
    }
}

// A run in the background, its output in a file, to be stopped by a signal.
struct Background {
    // fork also returns -1 when it fails, so a caller has to check for a positive value before it
    // sends a signal: kill with -1 addresses every process it may reach.
    pid_t pid = -1;
    // The path of the output file, not the text itself as in RunResult.
    std::string output;
};

// Returns at once with the program still running; the caller has to wait for the pid or stop it.
// There is no shell in between, so the pid is the game's own and a signal sent to it reaches the
// game directly.
Background StartCrosstown(const std::vector<std::string>& args, const std::string& outputFile) {
    Background b;
    b.output = outputFile;
    b.pid = fork();
    // Only the child enters this branch and it does not leave it: execv replaces the process, and
    // returns only on failure. _exit then ends the child without running the test program's exit
    // handlers a second time.
    if (b.pid == 0) {
        const int fd = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        // By convention the first argument is the program's own path. execv takes pointers to
        // non-const characters but does not change them, and the strings in args stay alive until
        // the call.
        std::vector<char*> argv{const_cast<char*>(CROSSTOWN_BINARY)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the list by this null pointer.
        argv.push_back(nullptr);
        ::execv(CROSSTOWN_BINARY, argv.data());
        ::_exit(127);
    }
    return b;
}

// Reads the file afresh on each call, so it can be used to watch a log grow. A file that does not
// exist yet reads as empty and gives false.
bool FileContains(const std::filesystem::path& file, const std::string& text) {
    std::ifstream in(file);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return all.find(text) != std::string::npos;
}

// Waits up to `seconds` for the process to end; its wait status, or nothing.
std::optional<int> WaitFor(pid_t pid, double seconds) {
    // One try every 10 ms makes 100 per second, so 60 seconds are 6000 tries; the time the calls
    // take comes on top.
    for (int i = 0; i < seconds * 100; ++i) {
        int status = 0;
        // With WNOHANG, waitpid returns 0 while the process runs and its pid once it has ended.
        // That also releases the pid, so it must not be waited for or signalled after a status was
        // returned.
        if (::waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The process is still there in this case, and the caller has to end it.
    return std::nullopt;
}

TEST(Program, SigtermAndCtrlCEndARunCleanlyHeadlessOrWindowed) {
    struct Case {
        int signal;
        bool headless;
    } cases[] = {{SIGTERM, true}, {SIGINT, true}, {SIGTERM, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << strsignal(c.signal) << (c.headless ? " headless" : " windowed"));
        test::TempDir data;
        std::vector<std::string> args = {"--start", "main:1", "--data-dir", data.str(), "--seed", "1"};
        // Far longer than the test waits, so a headless run that ends in time was ended by the
        // signal and not by its own limit.
        if (c.headless) args.insert(args.end(), {"--headless", "--run-for", "100000"});
        Background run = StartCrosstown(args, (data.path() / "out.txt").string());
        ASSERT_GT(run.pid, 0);
        // Once the level runs, the game manager's defaults wait in memory for the exit's save. A
        // sanitizer build on a busy machine can take many seconds to get there.
        for (int i = 0; i < 12000 && !FileContains(data.path() / "log.txt", "Scene changed to main!"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The loop above also stops after 12000 tries, about two minutes, so this tells a started
        // level from a timeout.
        ASSERT_TRUE(FileContains(data.path() / "log.txt", "Scene changed to main!"));
        ::kill(run.pid, c.signal);
        std::optional<int> status = WaitFor(run.pid, 60);
        // Kills and collects a run that ignored the signal before the assertion below leaves the
        // test, so that no process keeps using the temporary folder while it is removed.
        if (!status) ::kill(run.pid, SIGKILL), ::waitpid(run.pid, nullptr, 0);
        ASSERT_TRUE(status) << "the run ended";
        // The process has to die of the signal itself, not exit with a code. Together with the log
        // line checked next, this means it first finishes its shutdown and then ends by the same
        // signal.
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == c.signal) << "a caller sees why it stopped";
        EXPECT_TRUE(FileContains(data.path() / "log.txt", "Run ended: stopped by")) << "after a clean exit";
        std::ifstream prefs(data.path() / "prefs.json");
        ASSERT_TRUE(prefs.good()) << "what a normal exit saves is saved";
        EXPECT_EQ(nlohmann::json::parse(prefs)["music"], 1);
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
    // No --log option was given, so this is the log's default place.
    EXPECT_TRUE(log.good()) << "the log file is written in the data directory";
}

TEST(Program, TheFrameLogHasALinePerFrameUnderItsColumnNames) {
    test::TempDir data;
    const std::string frames = (data.path() / "frames.tsv").string();
    RunResult r = RunCrosstown("--headless --start main:1 --run-for 2 --seed 1 --frame-log " + frames +
                               " --data-dir " + data.str());
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(frames);
    std::string header, line, last;
    std::getline(in, header);
    // Fixes only the first three column names, so later columns can be added or renamed without
    // touching this test.
    EXPECT_EQ(header.rfind("frame\ttime\tinterval\t", 0), 0u) << header;
    int lines = 0;
    while (std::getline(in, line)) {
        ++lines;
        last = line;
    }
    EXPECT_EQ(lines, 120);  // 2 s of 1/60 s frames
    // Frames are numbered from 1 and a line carries the time at the frame's end: frame 120 at 1/60
    // s each gives 2.0000.
    EXPECT_EQ(last.rfind("120\t2.0000\t", 0), 0u) << last;
    // Tabs separate the columns, so there is one column more than there are tabs. The same count
    // on the last line shows that its values still match the header.
    int columns = 1;
    for (char c : header) columns += c == '\t';
    int fields = 1;
    for (char c : last) fields += c == '\t';
    EXPECT_EQ(fields, columns);

    RunResult bad = RunCrosstown("--headless --run-for 1 --frame-log /no/such/dir/f.tsv --data-dir " + data.str());
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.output.find("--frame-log"), std::string::npos) << bad.output;
}

TEST(Program, MalformedDataIsOneClearErrorPrintedOnceAndExitOne) {
    // A key with a line break still makes one line; the preferences a normal exit saves are
    // saved all the same.
    struct Case {
        const char* splash;
        const char* error;
    } cases[] = {
        {R"({"objects": [{"name": "x", "components": [{"type": "Camera", "orthographicSize": "big"}]}]})",
         "assets/scenes/splash.json: objects[0].components[0].orthographicSize: expected a number"},
        {R"({"objects": [{"name": "x", "bad\nkey": 1}]})", "assets/scenes/splash.json: objects[0].bad\\nkey: unknown key 'bad\\nkey'"},
    };
    for (const Case& c : cases) {
        test::TempDir data;
        test::TempDir assets;
        // The folder gets nothing but the splash scene, the one a run without --start opens, so
        // its error is met at once.
        std::filesystem::create_directories(assets.path() / "scenes");
        std::ofstream(assets.path() / "scenes" / "splash.json") << c.splash;
        RunResult r = RunCrosstown("--headless --run-for 1 --data-dir " + data.str(), "CROSSTOWN_ASSETS=" + assets.str());
        EXPECT_EQ(r.status, 1) << r.output;
        const size_t at = r.output.find(c.error);
        ASSERT_NE(at, std::string::npos) << r.output;
        // Searches again from one character further on. Since stdout and stderr share this text, a
        // message sent to both would be found twice.
        EXPECT_EQ(r.output.find(c.error, at + 1), std::string::npos) << "printed once: " << r.output;
        EXPECT_EQ(r.output[at + std::strlen(c.error)], '\n') << "one line";
    }
}

TEST(Program, ADataErrorInTheRunningGameEndsItCleanlyWithThePreferencesSaved) {
    // The level scene is loaded while the game runs; its error ends the run like a normal
    // exit, with one line and status 1.
    test::TempDir data;
    // The real files are read before the temporary assets folder is set up, because from then on
    // Assets looks in that folder.
    std::vector<std::pair<std::string, std::string>> real;
    for (const char* file : {"scenes/gameload.json", "prefabs/GameManager.json", "prefabs/storage_notice.json",
                             "prefabs/revival_heart.json", "prefabs/auto_brake_brain.json", "prefabs/bonus_money.json",
                             "sprites/ui/logo.svg"})
        real.emplace_back(file, *Assets::ReadText(file));
    test::TempAssets assets;  // only the files written here exist
    for (const auto& [file, text] : real) assets.Write(file, text);
    // The level scene is valid JSON, but 1e5 lies beyond the limit of 10000. gameload itself
    // loads, and the error comes only when the game moves on to main.
    assets.Write("scenes/main.json", R"({"objects": [{"name": "maps", "position": [1e5, 0]}]})");
    // The game is another process and does not see this test's assets folder, so the path is
    // handed over in its environment.
    RunResult r = RunCrosstown("--headless --run-for 20 --start gameload --data-dir " + data.str(),
                               "CROSSTOWN_ASSETS=" + assets.root().string());
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("assets/scenes/main.json: objects[0].position: expected a number from -10000 to 10000"),
              std::string::npos)
        << r.output;
    std::ifstream prefs(data.path() / "prefs.json");
    ASSERT_TRUE(prefs.good()) << "the defaults written at start reach the disk";
    EXPECT_EQ(nlohmann::json::parse(prefs)["sound"], 1);
}

// A file that cannot be opened gives an empty string, so two missing files would compare as equal.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The frame that ends a level saves; the write goes to the storage lane, and a run that ends
// right after that frame must still leave the save on the disk: the exit waits for the lane.
TEST(Program, ARunWhoseLastFrameSavesLeavesTheSaveOnDisk) {
    // Gives the last level_end event of a file that holds one JSON object per line, or a null
    // value if there is none; the is_object check below depends on that.
    const auto levelEnd = [](const std::filesystem::path& events) {
        std::ifstream in(events);
        std::string line;
        nlohmann::json last;
        while (std::getline(in, line))
            if (nlohmann::json e = nlohmann::json::parse(line); e["type"] == "level_end") last = e;
        return last;
    };
    // Left alone, level 5 ends in its first minute; the first run says in which frame.
    test::TempDir first;
    // Both runs share these arguments, above all the seed, so the second repeats the first up to
    // its end. The text stops after "--events " because each run adds its own file.
    const std::string args = "--headless --seed 1 --start main:5 --events ";
    RunResult r = RunCrosstown(args + (first.path() / "events.jsonl").string() + " --run-for 120 --data-dir " +
                               first.str(), "CROSSTOWN_NTP_HOST=127.0.0.1");
    ASSERT_EQ(r.status, 0) << r.output;
    const nlohmann::json ended = levelEnd(first.path() / "events.jsonl");
    ASSERT_TRUE(ended.is_object()) << "level 5 left alone ends within 120 s";

    test::TempDir data;
    const int64_t frame = ended["frame"];
    // The limit is one more than the event's frame number: for a level end in frame 3000 it is
    // frame:3001, which makes the saving frame the last one. A later limit would give the write
    // time to finish by itself and prove nothing about the exit.
    r = RunCrosstown(args + (data.path() / "events.jsonl").string() + " --run-for frame:" + std::to_string(frame + 1) +
                         " --data-dir " + data.str(), "CROSSTOWN_NTP_HOST=127.0.0.1");
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_EQ(levelEnd(data.path() / "events.jsonl"), ended) << "the same level end, in the run's last frame";
    SaveFile::ReadResult save = SaveFile::Read((data.path() / SaveFile::kFileName).string());
    ASSERT_EQ(save.status, SaveFile::Status::Loaded) << save.error;
    // Level 5 is stored at index 4, so at least five entries must exist before it is read.
    ASSERT_TRUE(save.data.levelData && save.data.levelData->size() >= 5);
    EXPECT_EQ((*save.data.levelData)[4].carsPass, ended["carsPass"].get<int>());
    EXPECT_EQ(save.data.player_money, ended["coins"].get<int>()) << "a first start's coins are the level's";
    // No temporary file may be left beside the save once the program has ended.
    EXPECT_FALSE(std::filesystem::exists(data.path() / "gamedata.gd.tmp"));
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
    // stderr is part of the output, so a start-up message on either stream would come before the
    // brace and fail here.
    EXPECT_EQ(r.output.front(), '{') << r.output;
    EXPECT_EQ(r.output.substr(r.output.size() - 2), "}\n");
    // Compares printed text, not parsed JSON, so it also fixes the space after the colon.
    EXPECT_NE(r.output.find("\"player_money\": 1234"), std::string::npos) << r.output;
}

// A bug report: a player's windowed run (the window on SDL's dummy driver, the player's
// presses fed in by a script) is recorded, and the recording replayed headless gives the
// same game, frame for frame, although the window's frames had uneven lengths.
TEST(Program, ARecordedWindowedRunReplaysHeadlessToTheSameEvents) {
    test::TempDir dir;
    const std::filesystem::path played = dir.path() / "played.jsonl", replayed = dir.path() / "replayed.jsonl";
    const std::filesystem::path record = dir.path() / "bug.txt";
    // The first line presses play in the level panel after 0.8 s, the second taps a screen
    // position at 3.5 s, when the level should be open.
    std::ofstream(dir.path() / "player.txt") << "0.8 click Canvas/levels_panel/play\n3.5 tap-screen 360 1000\n";
    RunResult window = RunCrosstown("--start menu --seed 11 --ads off --run-for 5 --data-dir " + (dir.path() / "d").string() +
                                    " --script " + (dir.path() / "player.txt").string() + " --events " +
                                    played.string() + " --record " + record.string());
    ASSERT_EQ(window.status, 0) << window.output;
    const std::string recording = ReadAll(record);
    EXPECT_NE(recording.find("--seed 11 --start menu --ads off"), std::string::npos) << "the header says how to replay";
    // The recording holds the presses as screen positions, although the script asked for the first
    // one by the object's name.
    EXPECT_NE(recording.find(" press-screen "), std::string::npos);
    // The window's frames had uneven lengths, so the recording carries them; with the even 1/60 s
    // steps of a headless run the game would drift from what was played.
    EXPECT_NE(recording.find(" frame-time "), std::string::npos);
    ASSERT_TRUE(std::filesystem::exists(record.string() + ".data")) << "the data directory as it was at the start";

    // The replay works on a copy, since a run writes to its data directory and the recorded
    // starting state should stay as it was.
    std::filesystem::copy(record.string() + ".data", dir.path() / "replay");
    RunResult replay = RunCrosstown("--headless --start menu --seed 11 --ads off --data-dir " +
                                    (dir.path() / "replay").string() + " --script " + record.string() + " --events " +
                                    replayed.string());
    ASSERT_EQ(replay.status, 0) << replay.output;
    const std::string a = ReadAll(played), b = ReadAll(replayed);
    // Guards the comparison below: two runs in which nothing happened, or two empty files, would
    // be equal as well.
    EXPECT_NE(a.find("\"name\":\"main\""), std::string::npos) << "the recorded press opened the level:\n" << a;
    EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace ct
