// A whole headless frame through the render system: 300 car sprites in drawing order under the
// main camera, and the same frame when headless runs draw only the frames they save.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/SpriteRenderer.h"

namespace {

using namespace ct;

struct Scene {
    RenderSystem renderer{true};
    World world;
    explicit Scene(int cars) {
        world.AddSystem(&renderer);
        world.CreateObject("Main Camera")->AddComponent<Camera>();
        for (int i = 0; i < cars; ++i) {
            GameObject* car = world.CreateObject("car");
            car->SetPosition({-2.8f + float(i % 12) * 0.5f, -5.0f + float(i / 12) * 0.4f, 0});
            car->SetLocalRotationZ(float(i * 37 % 360));
            auto* s = car->AddComponent<SpriteRenderer>();
            s->sprite = SpriteCache::Get("sprites/cars/car_0" + std::to_string(1 + i % 9) + "_" +
                                         std::to_string(i % 5) + ".svg");
            s->sortingOrder = i % 3;
        }
    }
    ~Scene() { world.RemoveSystem(&renderer); }
};

void BM_RenderFrame300Sprites(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    Scene scene(300);
    scene.renderer.SetDrawOnlyScreenshotFrames(state.range(0) != 0);
    for (auto _ : state) scene.world.RunFrame(1.0 / 60);
}
BENCHMARK(BM_RenderFrame300Sprites)->Arg(0)->Arg(1)->ArgName("drawOnlyScreenshotFrames")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
