// A showing ad covers the whole game: the placeholder is drawn over the world and the UI, its
// close button takes the press, and nothing under it sees a press begin.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/engine/AdOverlay.h"
#include "platform/engine/InputScript.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/AdService.h"
#include "platform/services/RewardedAd.h"
#include "support/HeadlessRenderFixture.h"

namespace ct {
namespace {

TEST(AdOverlayTest, CoversTheGameAndItsCloseButtonTakesThePress) {
    Log::SetEchoToStderr(false);
    SpriteCache::SetAssetRoot(test::TestArtDir().string());
    World world;
    RenderSystem renderer(true);
    ASSERT_TRUE(renderer.device().IsOpen());
    AdOverlay overlay(&renderer);
    // The overlay is registered twice: here as a screen layer, to be drawn by the renderer, and
    // below as a system, to take part in each frame.
    renderer.AddScreenLayer(&overlay);
    InputSystem input;
    std::vector<ScriptAction> actions;
    // Parse gives back something true on an error, hence ASSERT_FALSE. The tap is due at 0.1 s,
    // six frames of 1/60 s, which leaves the first five frames to show the ad still open.
    ASSERT_FALSE(InputScript::Parse("0.1 tap-screen 652 68\n", "s.txt", actions));
    InputScript script(std::move(actions));
    // The engine's order: input, scripted presses, the window, then the placeholder.
    world.AddSystem(&input);
    world.AddSystem(&script);
    world.AddSystem(&renderer);
    world.AddSystem(&overlay);

    GameObject* cam = world.CreateObject("Main Camera");
    cam->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 8;
    GameObject* car = world.CreateObject("car");
    car->SetLocalScale({8, 8, 1});
    auto* sprite = car->AddComponent<SpriteRenderer>();
    sprite->sprite = SpriteCache::Get("sprites/ui/white.svg");
    sprite->color = {1, 0, 0, 1};

    AdService& ads = AdService::Instance();
    auto ad = RewardedAd::Create("test-unit");
    ad->Load();
    // Loading advances by the time handed to Tick, so one tick of the full load time readies the
    // ad before any frame runs.
    ads.Tick(AdService::kLoadSeconds);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    ASSERT_TRUE(ads.IsShowing());

    bool pressSeen = false;
    for (int i = 0; i < 10; ++i) {
        world.RunFrame(1.0 / 60);
        // Gathered frame by frame, because a press that began in one frame could be missed by a
        // single look after the loop.
        pressSeen = pressSeen || Input::PressBegan();
        if (i < 5) EXPECT_TRUE(ads.IsShowing()) << "frame " << i << ", before the press";
        if (i == 0) {
            // Uncovered opaque red would add up to 1 here, well over the 0.4 allowed.
            Color centre = renderer.device().ReadPixel(270, 480);
            EXPECT_LT(centre.r + centre.g + centre.b, 0.4f) << "the dark panel hides the car: " << test::Describe(centre);
        }
    }
    EXPECT_FALSE(ads.IsShowing()) << "the close button was pressed, and the service closed the ad";
    EXPECT_FALSE(pressSeen) << "the game under the placeholder never saw the press";
    // Locals are destroyed in reverse order, so the overlay and the renderer go before the world.
    // They are taken off it while all three still exist.
    world.RemoveSystem(&overlay);
    world.RemoveSystem(&renderer);
    // The asset root and the log echo are set through static calls and outlast this test, so both
    // are set again for whatever runs next.
    SpriteCache::SetAssetRoot("");
    Log::SetEchoToStderr(true);
}

}  // namespace
}  // namespace ct
