// Every shipped level as a player starts it: the game as a whole process (build/src/crosstown),
// headless, 600 s of game time, once without input ("idle") and once with a tapping script;
// and the start-up of each level. The levels are the maps of the level scene, so levels added
// there join by themselves.
//
//   BM_WholeLevel/level:K/tapping:0|1   the 600 s run (time = the whole process)
//   BM_WholeMenu                        600 s of the main menu, its background traffic running
//       rtf       game seconds per second of the whole process (start-up and exit included)
//       peak_mb   the process's largest resident set
//   BM_LevelStartup/level:K             a run of three frames, three times (medians)
//       startup_ms       from the start of the process to the level scene's activation, just
//                        before the first frame (read from the events the game writes)
//       first_frames_ms  from there to the first car: the level's first frame and the start
//                        of its map in the second (an upper bound of the first frame)
//
// Each run has a fresh data directory with the save of a player who has played every level
// (no lesson holds the traffic) and owns every car model, and asks for network time on this
// machine only (a port that refuses at once).
//
// The tapping script presses, every 1.5 s and each entry in turn, the middle of the lane that
// comes in from that entry: a car passing there stops, and the next press there lets it go.
// The presses go on until the level ends, then the player leaves the result on screen: a press
// at a lane's place after the end would meet the result panel's buttons and could carry the run
// into the menu, which is not a level (BM_WholeMenu measures the menu). Where the level ends is
// found by a first, untimed run of the same script with the same seed, which the timed run
// repeats exactly up to that moment.
//
//   whole_level_bench [--seconds=S] [benchmark flags]
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "platform/core/Math.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Template.h"
#include "support/BenchGame.h"

extern char** environ;

namespace ct {
namespace {

using Clock = std::chrono::steady_clock;

double gSeconds = 600;  // game time of a whole-level run
constexpr double kScriptPeriod = 1.5;
// The press points stay in the middle of the view, clear of the HUD along the edges.
constexpr float kMostX = 2.4f, kMostY = 3.4f;
constexpr int kStartupRuns = 3;
constexpr int kTimedRuns = 3;

struct Outcome {
    int status = -1;
    double wallSeconds = 0;
    // When the first event line arrived (the level scene's activation), and the first car
    // (sent when the map starts, in the second frame); -1 without one.
    double sceneSeconds = -1, firstCarSeconds = -1;
    double levelEndGameTime = -1;  // game time of the first "level_end" event; -1 without one
    long peakKb = 0;
};

// Runs the game with `args`, its output discarded. With `watchEvents`, the game writes its
// events into a pipe (as fd 3) and the time of the first line is taken.
Outcome RunGame(const std::vector<std::string>& args, bool watchEvents) {
    Outcome out;
    std::vector<std::string> all = {CROSSTOWN_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    int pipeFds[2] = {-1, -1};
    if (watchEvents) {
        if (pipe(pipeFds) != 0) return out;
        all.push_back("--events");
        all.push_back("/dev/fd/3");
    }
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (watchEvents) {
        // The read end first: it may be fd 3 itself.
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 3);
    }
    const auto t0 = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (watchEvents) close(pipeFds[1]);
    if (spawned != 0) {
        if (watchEvents) close(pipeFds[0]);
        return out;
    }
    if (watchEvents) {
        // Read everything the game writes, so that it never waits on a full pipe.
        char buffer[4096];
        ssize_t n;
        std::string line;
        while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
            const double now = std::chrono::duration<double>(Clock::now() - t0).count();
            for (ssize_t i = 0; i < n; ++i) {
                if (buffer[i] != '\n') {
                    line += buffer[i];
                    continue;
                }
                if (out.sceneSeconds < 0) out.sceneSeconds = now;
                if (out.firstCarSeconds < 0 && line.find("\"car_spawned\"") != std::string::npos)
                    out.firstCarSeconds = now;
                if (out.levelEndGameTime < 0 && line.find("\"level_end\"") != std::string::npos)
                    out.levelEndGameTime = ParseJsonText(line, "events").value("t", -1.0);
                line.clear();
            }
        }
        close(pipeFds[0]);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    out.wallSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    out.peakKb = usage.ru_maxrss;
    return out;
}

Vec2 PositionOf(const Json& node) {
    const Json p = node.value("position", Json::array());
    return p.size() >= 2 ? Vec2{p[0].get<float>(), p[1].get<float>()} : Vec2{0, 0};
}

// The tapping script of a map: for each entry, the middle of its first path, kept in view;
// presses before game time `until` only.
std::string TappingScript(const std::string& mapTemplate, double until) {
    const std::string file = mapTemplate + ".json";
    const std::optional<std::string> text = Assets::ReadText(file);
    if (!text) return "";
    const Json map = ParseJsonText(*text, Assets::DisplayName(file));
    std::map<std::string, Vec2> waypoints;
    std::vector<std::string> entries, paths;
    for (const Json& c : map.value("components", Json::array())) {
        if (c.value("type", "") != "Traffic") continue;
        entries = c.value("startPoints", std::vector<std::string>{});
        paths = c.value("paths", std::vector<std::string>{});
    }
    const Vec2 root = PositionOf(map);
    for (const Json& child : map.value("children", Json::array())) {
        if (child.value("name", "") != "Waypoints") continue;
        for (const Json& w : child.value("children", Json::array()))
            waypoints[w.value("name", "")] = root + PositionOf(child) + PositionOf(w);
    }
    std::vector<Vec2> points;
    for (const std::string& entry : entries) {
        for (const std::string& p : paths) {
            const size_t comma = p.find(',');
            if (comma == std::string::npos || p.substr(0, comma) != entry) continue;
            const std::string next = p.substr(comma + 1, p.find(',', comma + 1) - comma - 1);
            if (!waypoints.count(entry) || !waypoints.count(next)) break;
            const Vec2 mid = (waypoints[entry] + waypoints[next]) * 0.5f;
            points.push_back({std::clamp(mid.x, -kMostX, kMostX), std::clamp(mid.y, -kMostY, kMostY)});
            break;
        }
    }
    std::ostringstream script;
    script << "# " << mapTemplate << ": the lane of each entry in turn\n";
    if (points.empty()) return script.str();
    int k = 0;
    for (double t = kScriptPeriod; t < std::min(gSeconds, until); t += kScriptPeriod, ++k) {
        const Vec2 p = points[static_cast<size_t>(k) % points.size()];
        script << t << " tap " << p.x << " " << p.y << "\n";
    }
    return script.str();
}

// A headless run of level K (the data directory comes before these).
std::vector<std::string> LevelArgs(int level) {
    return {"--headless", "--start", "main:" + std::to_string(level), "--seed", "1"};
}

bool PrepareData(const bench::ScratchDir& data, benchmark::State& state) {
    if (bench::WriteVeteranSave(data.str(), static_cast<int>(bench::LevelMapTemplates().size()), {})) return true;
    state.SkipWithError("cannot write the save");
    return false;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The arguments of a run after --data-dir DIR: the scene to start and what to do.
using RunArgs = std::vector<std::string>;

// The timed runs of the game (kTimedRuns, each in a fresh data directory with the same save,
// the same seed and script), the iteration's time their median, so that a moment of load on a
// shared machine does not make the figure; false (and the benchmark skipped) when the game failed.
bool TimeWholeRun(benchmark::State& state, const RunArgs& args) {
    std::vector<double> walls;
    long peakKb = 0;
    for (int i = 0; i < kTimedRuns; ++i) {
        bench::ScratchDir data("crosstown-whole-level-");
        if (!PrepareData(data, state)) return false;
        RunArgs all = {"--data-dir", data.str()};
        all.insert(all.end(), args.begin(), args.end());
        const Outcome run = RunGame(all, false);
        if (run.status != 0) {
            state.SkipWithError(("the game exited with status " + std::to_string(run.status)).c_str());
            return false;
        }
        walls.push_back(run.wallSeconds);
        peakKb = std::max(peakKb, run.peakKb);
    }
    const double wall = Median(walls);
    state.SetIterationTime(wall);
    state.counters["rtf"] = gSeconds / wall;
    state.counters["peak_mb"] = double(peakKb) / 1024.0;
    return true;
}

void BM_WholeLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const bool tapping = state.range(1) != 0;
    for (auto _ : state) {
        RunArgs args = LevelArgs(level);
        args.insert(args.end(), {"--run-for", std::to_string(gSeconds)});
        bench::ScratchDir scripts("crosstown-whole-level-script-");
        if (tapping) {
            const std::string map = bench::LevelMapTemplates()[static_cast<size_t>(level - 1)];
            const std::string script = (scripts.path() / "taps.txt").string();
            std::ofstream(script) << TappingScript(map, gSeconds);
            args.insert(args.end(), {"--script", script});
            // The untimed run that finds where the level ends.
            bench::ScratchDir first("crosstown-whole-level-");
            if (!PrepareData(first, state)) return;
            RunArgs firstArgs = {"--data-dir", first.str()};
            firstArgs.insert(firstArgs.end(), args.begin(), args.end());
            const double end = RunGame(firstArgs, true).levelEndGameTime;
            std::ofstream(script) << TappingScript(map, end < 0 ? gSeconds : end);
        }
        if (!TimeWholeRun(state, args)) return;
    }
}

// The main menu left on screen for the run's length: what a player idling there costs, and what
// a run that leaves its level for the menu pays from then on.
void BM_WholeMenu(benchmark::State& state) {
    for (auto _ : state)
        if (!TimeWholeRun(state, {"--headless", "--start", "menu", "--seed", "1", "--run-for", std::to_string(gSeconds)}))
            return;
}

void BM_LevelStartup(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<double> scenes, firstFrames;
        double wall = 0;
        for (int i = 0; i < kStartupRuns; ++i) {
            bench::ScratchDir data("crosstown-level-startup-");
            if (!PrepareData(data, state)) return;
            std::vector<std::string> args = {"--data-dir", data.str()};
            const std::vector<std::string> levelArgs = LevelArgs(level);
            args.insert(args.end(), levelArgs.begin(), levelArgs.end());
            args.insert(args.end(), {"--run-for", "0.05"});  // three frames
            const Outcome run = RunGame(args, true);
            if (run.status != 0 || run.sceneSeconds < 0 || run.firstCarSeconds < 0) {
                state.SkipWithError("the game did not reach its first car");
                return;
            }
            scenes.push_back(run.sceneSeconds);
            firstFrames.push_back(run.firstCarSeconds - run.sceneSeconds);
            wall += run.wallSeconds;
        }
        state.SetIterationTime(wall / kStartupRuns);
        state.counters["startup_ms"] = Median(scenes) * 1e3;
        state.counters["first_frames_ms"] = Median(firstFrames) * 1e3;
    }
}

double TakeSecondsFlag(int& argc, char** argv) {
    double seconds = 600;
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--seconds=", 0) == 0) {
            seconds = std::atof(a.c_str() + 10);
            continue;
        }
        argv[out++] = argv[i];
    }
    argc = out;
    return seconds > 0 ? seconds : 600;
}

}  // namespace
}  // namespace ct

int main(int argc, char** argv) {
    // Network time from this machine only: a port that refuses at once.
    setenv("CROSSTOWN_NTP_HOST", "127.0.0.1", 1);
    ct::gSeconds = ct::TakeSecondsFlag(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const int levels = static_cast<int>(ct::bench::LevelMapTemplates().size());
    for (int level = 1; level <= levels; ++level) {
        for (int tapping : {0, 1})
            benchmark::RegisterBenchmark("BM_WholeLevel", ct::BM_WholeLevel)
                ->Args({level, tapping})
                ->ArgNames({"level", "tapping"})
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_LevelStartup", ct::BM_LevelStartup)
            ->Arg(level)
            ->ArgName("level")
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_WholeMenu", ct::BM_WholeMenu)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
