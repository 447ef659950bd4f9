// The frames a player sees. A level played in a window with taps (the game as a whole process,
// --frame-log), against the floor of any frame on the same renderer: a frame that puts one
// full-screen texture on screen and nothing else. And the draw batches of a level as its cars
// grow from 10 to 3000.
//
//   BM_WindowedLevel/level:K   needs a display: where there is none, run the program under
//                              `xvfb-run -a` (SDL_RENDER_DRIVER chooses the renderer, as for the
//                              game). The level runs twice with one data directory, a short run
//                              first (so the second starts as a player's second start does, with
//                              the art rasterised before), then the measured run.
//       frame_median_ms, frame_p99_ms, frame_max_ms   interval from one frame to the next
//       draw_median_ms, draw_p99_ms                   drawing a frame (sleep left out)
//       outside_max_ms      the most a frame of the level spent outside drawing (goal <= 4)
//       leave_frame_outside_ms  a frame that left the level for a new scene (a press on the
//                           result panel: the menu, or the level again), outside drawing;
//                           0 when the run stayed
//       first_frame_ms      the level's first frame, from its start to the next frame's
//       first_frame_outside_ms, first_frame_draw_ms, first_frame_present_ms
//                           that frame's work outside drawing (the level starting), its drawing
//                           and, of the drawing, the present (the window's first)
//       first_frame_busy_ms that frame's own time, outside drawing plus drawing: on a window
//                           held to 60 frames a second an interval is never under 16.7 ms, so
//                           whether the frame fits in its 16 ms reads here
//       copy_ms             the floor frame's drawing (median)
//       draw_over_copy      draw_median_ms / copy_ms (goal <= 2)
//       batches             geometry calls of a frame (median)
//   BM_LevelFromMenu           needs a display too: the player's way into a level. The game starts
//                              in the menu (after a short run that fills the sprite cache) and the
//                              carousel's play is pressed after 2 s of real time.
//       change_frame_ms     the frame that leaves the menu for the level scene (building it)
//       change_scenes_ms    of it, the scene change
//       drawn_frame_ms      the level's first drawn frame, the one after it
//       first_frame_ms      the longer of the two: the level's first frame as the player meets it
//       first_frame_busy_ms the longer of the two frames' own times (outside drawing plus drawing)
//       ahead_max_ms        the most a menu frame spent changing or preparing scenes (the
//                           level scene's templates are loaded ahead, one a frame)
//   BM_DrawBatches             a level map with 10 and with 3000 cars of the game's models, drawn
//                              headless: batches_10, batches_3000, batch_growth (goal <= 1)
//
//   frame_bench [--seconds=S] [benchmark flags]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/GameComponents.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Draw2D.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/StillLayer.h"
#include "platform/render/WorldDrawable.h"
#include "platform/scene/Template.h"
#include "support/BenchGame.h"

namespace ct {
namespace {

using Clock = std::chrono::steady_clock;

double gSeconds = 60;  // game time of the measured windowed run

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t k = std::min(values.size() - 1, static_cast<size_t>(p / 100.0 * double(values.size() - 1) + 0.5));
    return values[k];
}

// Covers the image with one colour, the same every frame: after a second the still picture
// holds it and a frame is one full-screen copy.
class FullScreen : public WorldDrawable {
public:
    void DrawWorld(Draw2D& draw) override { draw.FillRectScreen({0, 0, 4096, 4096}, {0.4f, 0.6f, 0.3f, 1}); }
    uint64_t DrawStamp() const override { return 7; }
};

// The drawing of the floor frame on a window of this machine, median over `frames`.
double FloorFrameMs(int frames, std::string& problem) {
    World world;
    RenderSystem render(/*headless=*/false);
    if (!render.device().IsOpen()) {
        problem = "no window (run under xvfb-run -a where there is no display)";
        return 0;
    }
    world.AddSystem(&render);
    world.CreateObject("Main Camera")->AddComponent<Camera>();
    world.CreateObject("floor")->AddComponent<FullScreen>();
    world.SetMeasurePhases(true);
    std::vector<double> drawing;
    for (int i = 0; i < frames + 2 * StillLayer::kStillFrames; ++i) {
        // Paced as the game paces its frames, so that a present waits no more than the game's.
        const auto start = Clock::now();
        world.RunFrame(1.0 / 60);
        if (i >= 2 * StillLayer::kStillFrames)
            drawing.push_back(world.lastPhaseTimes().render - render.lastFrame().waitMs);
        std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
    }
    world.RemoveSystem(&render);
    return Percentile(drawing, 50);
}

// Taps every 0.7 s at points spread over the middle of the view, the same every run.
std::string TapScript(double seconds) {
    std::ostringstream out;
    uint32_t state = 12345;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    for (double t = 1.0; t < seconds; t += 0.7) out << t << " tap " << next() * 5 - 2.5f << " " << next() * 7 - 3.5f << "\n";
    return out.str();
}

struct FrameLine {
    int64_t frame = 0;
    double scenes = 0;
    double interval = 0, draw = 0, present = 0, outside = 0, total = 0;
    int batches = 0;
};

std::vector<FrameLine> ReadFrameLog(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);  // the column names
    std::vector<FrameLine> frames;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<double> v;
        std::string field;
        while (std::getline(fields, field, '\t')) v.push_back(std::atof(field.c_str()));
        if (v.size() < 14) continue;
        // frame time interval events scenes starts physics updates routines draw present removals wait batches
        FrameLine f;
        f.frame = static_cast<int64_t>(v[0]);
        f.scenes = v[4];
        f.interval = v[2];
        f.draw = v[9];
        f.present = v[10];
        f.outside = v[3] + v[4] + v[5] + v[6] + v[7] + v[8] + v[11];
        f.total = f.outside + f.draw;
        f.batches = static_cast<int>(v[13]);
        frames.push_back(f);
    }
    return frames;
}

// The "scene" events of an --events file: the frame of each and the scene's name, in order.
std::vector<std::pair<int64_t, std::string>> SceneEvents(const std::string& events) {
    std::vector<std::pair<int64_t, std::string>> out;
    std::ifstream in(events);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("\"type\":\"scene\"") == std::string::npos) continue;
        const size_t at = line.find("\"frame\":"), name = line.find("\"name\":\"");
        if (at == std::string::npos || name == std::string::npos) continue;
        const size_t from = name + 8;
        out.push_back({std::atoll(line.c_str() + at + 8), line.substr(from, line.find('"', from) - from)});
    }
    return out;
}

// The frame of the first "scene" event naming `scene` in an --events file; 0 when there is none.
int64_t SceneFrame(const std::string& events, const std::string& scene) {
    for (const auto& [frame, name] : SceneEvents(events))
        if (name == scene) return frame;
    return 0;
}

int RunWindowed(int level, const std::string& dataDir, double seconds, const std::string& frameLog,
                const std::string& events = "") {
    const std::string script = dataDir + "/taps.txt";
    std::ofstream(script) << TapScript(seconds);
    const std::string command = std::string("CROSSTOWN_NTP_HOST=127.0.0.1 '") + CROSSTOWN_BINARY + "' --seed 1 --start main:" +
                                std::to_string(level) + " --data-dir '" + dataDir + "' --run-for " +
                                std::to_string(seconds) + " --script '" + script + "' --frame-log '" + frameLog +
                                (events.empty() ? std::string("'") : "' --events '" + events + "'") + " > /dev/null 2>&1";
    return std::system(command.c_str());
}

void BM_WindowedLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::string problem;
        const double floor = FloorFrameMs(300, problem);
        if (!problem.empty()) {
            state.SkipWithError(problem.c_str());
            return;
        }
        bench::ScratchDir data("crosstown-frames-");
        bench::WriteVeteranSave(data.str(), static_cast<int>(bench::LevelMapTemplates().size()), {});
        const std::string log = data.str() + "/frames.tsv", events = data.str() + "/events.jsonl";
        if (RunWindowed(level, data.str(), 3, log) != 0 || RunWindowed(level, data.str(), gSeconds, log, events) != 0) {
            state.SkipWithError("the game did not run in a window");
            return;
        }
        const std::vector<FrameLine> frames = ReadFrameLog(log);
        if (frames.size() < 3) {
            state.SkipWithError("no frame log");
            return;
        }
        // A press on the result panel may take the run out of the level: the frame that builds
        // the next scene is a loading frame, counted on its own (leave_frame_outside_ms).
        std::set<int64_t> changes;
        for (const auto& [frame, name] : SceneEvents(events))
            if (frame > frames[0].frame) changes.insert(frame);
        std::vector<double> intervals, draws, batches;
        double outsideMax = 0, leaveMax = 0;
        for (size_t i = 1; i < frames.size(); ++i) {
            intervals.push_back(frames[i].interval);
            draws.push_back(frames[i].draw);
            batches.push_back(frames[i].batches);
            if (changes.count(frames[i].frame))
                leaveMax = std::max(leaveMax, frames[i].outside);
            else
                outsideMax = std::max(outsideMax, frames[i].outside);
        }
        state.counters["leave_frame_outside_ms"] = leaveMax;
        state.counters["frame_median_ms"] = Percentile(intervals, 50);
        state.counters["frame_p99_ms"] = Percentile(intervals, 99);
        state.counters["frame_max_ms"] = Percentile(intervals, 100);
        state.counters["draw_median_ms"] = Percentile(draws, 50);
        state.counters["draw_p99_ms"] = Percentile(draws, 99);
        state.counters["outside_max_ms"] = outsideMax;
        state.counters["first_frame_ms"] = frames[1].interval;
        state.counters["first_frame_outside_ms"] = frames[0].outside;
        state.counters["first_frame_draw_ms"] = frames[0].draw;
        state.counters["first_frame_present_ms"] = frames[0].present;
        state.counters["first_frame_busy_ms"] = frames[0].total;
        state.counters["copy_ms"] = floor;
        state.counters["draw_over_copy"] = floor > 0 ? Percentile(draws, 50) / floor : 0;
        state.counters["batches"] = Percentile(batches, 50);
    }
}

void BM_LevelFromMenu(benchmark::State& state) {
    for (auto _ : state) {
        bench::ScratchDir data("crosstown-menu-frames-");
        bench::WriteVeteranSave(data.str(), static_cast<int>(bench::LevelMapTemplates().size()), {});
        const std::string script = data.str() + "/play.txt", log = data.str() + "/frames.tsv",
                          events = data.str() + "/events.jsonl";
        std::ofstream(script) << "real:2 click Canvas/levels_panel/play\n";
        auto run = [&](const std::string& runFor) {
            const std::string command = std::string("CROSSTOWN_NTP_HOST=127.0.0.1 '") + CROSSTOWN_BINARY +
                                        "' --seed 1 --start menu --data-dir '" + data.str() + "' --run-for " + runFor +
                                        " --script '" + script + "' --frame-log '" + log + "' --events '" + events +
                                        "' > /dev/null 2>&1";
            return std::system(command.c_str());
        };
        if (run("real:3") != 0 || run("real:5") != 0) {
            state.SkipWithError("the game did not run in a window");
            return;
        }
        const std::vector<FrameLine> frames = ReadFrameLog(log);
        const int64_t change = SceneFrame(events, "main");
        auto at = std::find_if(frames.begin(), frames.end(), [&](const FrameLine& f) { return f.frame == change; });
        if (change == 0 || frames.end() - at < 3) {
            state.SkipWithError("the level did not start from the menu");
            return;
        }
        double ahead = 0;
        for (auto f = frames.begin(); f != at; ++f) ahead = std::max(ahead, f->scenes);
        state.counters["change_frame_ms"] = at[1].interval;
        state.counters["change_scenes_ms"] = at[0].scenes;
        state.counters["drawn_frame_ms"] = at[2].interval;
        state.counters["first_frame_ms"] = std::max(at[1].interval, at[2].interval);
        state.counters["first_frame_busy_ms"] = std::max(at[0].total, at[1].total);
        state.counters["ahead_max_ms"] = ahead;
    }
}

// The batches of one frame of map_01 with `cars` cars of the game's models standing in a grid
// over it, drawn headless.
int BatchesWithCars(int cars) {
    World world;
    RenderSystem render(/*headless=*/true);
    render.SetDrawOnlyScreenshotFrames(false);
    world.AddSystem(&render);
    GameObject* camera = world.CreateObject("Main Camera");
    camera->SetPosition({0, 0, -10});
    camera->AddComponent<Camera>();
    Instantiate(Template::Load(bench::LevelMapTemplates().front()))->SetActive(true);
    const std::vector<std::string> models = bench::CarModels();
    for (int i = 0; i < cars; ++i) {
        GameObject* car = Instantiate(Template::Load("NewCars/" + models[static_cast<size_t>(i) % models.size()]));
        car->SetPosition({-2.7f + 5.4f * float(i % 60) / 60.0f, -4.8f + 9.6f * float(i / 60) / 50.0f, 0});
        car->SetRotationZ(float(i * 37 % 360));
    }
    for (int i = 0; i < 3; ++i) world.RunFrame(1.0 / 60);
    const int batches = render.lastFrame().batches;
    std::printf("%d cars: %zu drawables, %d batches\n", cars, world.FindObjectsOfType<WorldDrawable>().size(), batches);
    world.RemoveSystem(&render);
    return batches;
}

void BM_DrawBatches(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    RegisterAllComponents();
    Random::Seed(1);
    for (auto _ : state) {
        const int few = BatchesWithCars(10), many = BatchesWithCars(3000);
        state.counters["batches_10"] = few;
        state.counters["batches_3000"] = many;
        state.counters["batch_growth"] = few > 0 ? double(many) / few : 0;
    }
}

}  // namespace
}  // namespace ct

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--seconds=", 0) == 0)
            ct::gSeconds = std::atof(arg.c_str() + 10);
        else
            rest.push_back(argv[i]);
    }
    benchmark::RegisterBenchmark("BM_DrawBatches", ct::BM_DrawBatches)->Iterations(1)->Unit(benchmark::kMillisecond);
    for (int level : {1, 7})
        benchmark::RegisterBenchmark("BM_WindowedLevel", ct::BM_WindowedLevel)
            ->ArgName("level")
            ->Arg(level)
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("BM_LevelFromMenu", ct::BM_LevelFromMenu)->Iterations(1)->Unit(benchmark::kSecond);
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
