// Cost of a busy headless frame: 300 turned sprites, 50 HUD-style text labels and a few road
// polygons and lines, drawn and finished the way the game loop does it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Draw2D.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SpriteCache.h"
#include "platform/text/TextRenderer.h"

namespace {

using namespace ct;

// A car-sized piece of art (0.5 x 1 units at 256 pixels per unit).
const char* kCarSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="256">)"
    R"(<rect x="8" y="8" width="112" height="240" rx="30" fill="#d03030"/>)"
    R"(<rect x="20" y="40" width="88" height="50" fill="#203040"/></svg>)";

// The file goes to a fixed folder under the temp directory, so a later run overwrites it. The
// unnamed stream closes at the end of its statement, which puts the art on disk before the path is
// returned.
std::string WriteArt() {
    auto dir = std::filesystem::temp_directory_path() / "crosstown_draw_bench";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "car.svg") << kCarSvg;
    return dir.string();
}

// Device, sprite and outlines are set up before the state loop, so only drawing and finishing
// frames is timed.
void DrawBusyFrame(benchmark::State& state, bool sameTextEveryFrame) {
    Log::SetEchoToStderr(false);
    RenderDevice device;
    if (!device.Open(RenderDevice::Mode::Headless)) {
        state.SkipWithError("no headless device");
        return;
    }
    // The root has to be set first, because the sprite is asked for by a bare file name.
    SpriteCache::SetAssetRoot(WriteArt());
    Sprite car = SpriteCache::Get("car.svg");
    Draw2D draw(device);
    TextRenderer text(&draw);
    // A crossroads outline with inner corners, so the fill has to cope with a concave polygon.
    const std::vector<Vec2> road = {{-1, -6}, {1, -6}, {1, -1}, {3, -1}, {3, 1}, {1, 1}, {1, 6}, {-1, 6},
                                    {-1, 1}, {-3, 1}, {-3, -1}, {-1, -1}};
    const std::vector<Vec2> lane = {{0, -6}, {0, 6}};
    const std::vector<Vec2> kerb = {{-3, 1}, {-1, 1}, {-1, 6}};
    int frame = 0;
    for (auto _ : state) {
        device.BeginFrame({0.2f, 0.55f, 0.25f});
        draw.FillPolygon(road, {0.3f, 0.3f, 0.32f});
        draw.StrokeDashed(lane, 0.06f, 0.4f, 0.3f, {1, 1, 1});
        draw.StrokePolyline(kerb, 0.1f, {1, 1, 1}, false);
        draw.FillCircle({2, 3}, 0.4f, {1, 0.85f, 0});
        for (int i = 0; i < 300; ++i) {
            // 12 columns by 25 rows: i = 13 is column 1, row 1, at (-2.25, -4.58).
            Vec2 at{float(i % 12) * 0.5f - 2.75f, float(i / 12) * 0.42f - 5.0f};
            // Neighbours differ by 37 degrees and each sprite turns one degree a frame, so the
            // angles repeat only after 360 frames.
            draw.DrawSprite(car, at, float((i * 37 + frame) % 360), {0.8f, 0.8f}, 0, {1, 1, 1});
        }
        for (int i = 0; i < 50; ++i) {
            // The changing labels show frame to frame + 49, modulo 1000. From one frame to the
            // next each number moves down one label and only the last label brings in a new one;
            // from frame 951 on, every number has been drawn before.
            std::string label = sameTextEveryFrame
                                    ? "<color=red>" + std::to_string(i) + "</color>/25"
                                    : "<color=red>" + std::to_string((i + frame) % 1000) + "</color>/25";
            text.DrawText(label, {float(i % 5) * 108, float(i / 5) * 90, 108, 40}, 22, {1, 1, 1}, HAlign::Center,
                          VAlign::Middle, false, false);
        }
        device.EndFrame();
        ++frame;
    }
    state.counters["batches/frame"] = benchmark::Counter(double(draw.FrameStats().batches) / double(frame));
}

// The two runs differ only in their label text, so the gap between their times is the cost of
// changing it.
void BM_BusyFrameSteadyHud(benchmark::State& state) { DrawBusyFrame(state, true); }
void BM_BusyFrameChangingHud(benchmark::State& state) { DrawBusyFrame(state, false); }

BENCHMARK(BM_BusyFrameSteadyHud)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyFrameChangingHud)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
