// What a scene change builds: the menu scene as shipped, its templates already in the cache (a
// window loads them before the player leaves a level), activated again and again in one world.
// This is the work outside drawing of the frame that takes a player from a level's result panel
// back to the menu (frame_bench reads that frame in a window as leave_frame_outside_ms).
//
//   BM_MenuSceneChange   the scene change alone (building, resolving, unloading the old menu,
//                        waking the new one); the frame after it, which starts the new
//                        components and removes the old objects, is left out
//       objects          objects of the world after the change
#include <benchmark/benchmark.h>

#include "app/GameComponents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "support/BenchGame.h"

namespace {

using namespace ct;

size_t CountObjects(const World& world) {
    size_t count = 0;
    std::vector<GameObject*> stack(world.roots().begin(), world.roots().end());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        ++count;
        stack.insert(stack.end(), o->children().begin(), o->children().end());
    }
    return count;
}

void BM_MenuSceneChange(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    RegisterAllComponents();
    World world;
    SceneManager& scenes = SceneManager::Of(world);
    scenes.LoadTemplatesNow("menu");
    scenes.LoadSceneNow("menu");
    world.RunFrame(1.0 / 60);
    for (auto _ : state) {
        scenes.LoadSceneNow("menu");
        state.PauseTiming();
        world.RunFrame(1.0 / 60);
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(CountObjects(world));
}
BENCHMARK(BM_MenuSceneChange)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
