// The engine's frame overhead: many components with an empty frame step, and many routines
// that wait a frame. Goal on one core: both under 0.2 ms per frame for 10,000.
#include <benchmark/benchmark.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace ct {
namespace {

struct EmptyStep : Component {
    void Update() override {}
};

struct FrameWaiter : Component {
    Routine Loop() {
        for (;;) co_await NextFrame{};
    }
};

void BM_EmptyFrameSteps(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    World world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) world.CreateObject("o")->AddComponent<EmptyStep>();
    world.RunFrame(1.0 / 60);  // Start runs once
    for (auto _ : state) world.RunFrame(1.0 / 60);
    state.SetLabel(std::to_string(n) + " components");
}
BENCHMARK(BM_EmptyFrameSteps)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RoutinesWaitingAFrame(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    World world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* w = world.CreateObject("o")->AddComponent<FrameWaiter>();
        w->StartRoutine(w->Loop());
    }
    world.RunFrame(1.0 / 60);
    for (auto _ : state) world.RunFrame(1.0 / 60);
    state.SetLabel(std::to_string(n) + " routines");
}
BENCHMARK(BM_RoutinesWaitingAFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ct

BENCHMARK_MAIN();
