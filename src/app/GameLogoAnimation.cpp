/*
 * Runs the start-up sequence as one routine spread over many frames: wake the game manager, read
 * the save, begin loading the first scene, animate the logo, load the car templates, then let the
 * scene activate. StartScene in Program.cpp keeps the same order, save before cars before scene,
 * without the logo.
 */
#include "app/GameLogoAnimation.h"

#include <memory>

#include "game/GameManager.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIGraphic.h"

namespace ct {

void GameLogoAnimation::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    // Without the game manager the loading scene would wait on its logo for ever.
    ComponentRegistry::Instance()
        .Add<GameLogoAnimation>("GameLogoAnimation")
        .Field("GM", &GameLogoAnimation::GM)
        .Check([](const GameLogoAnimation& logo, const FieldReader& r) {
            if (!r.placed()) return;
            if (!logo.GM) r.Child("GM").Fail("names no object: the loading scene needs its game manager");
            if (!logo.GM->GetComponent<GameManager>())
                r.Child("GM").Fail("'" + logo.GM->name() + "' has no GameManager");
        });
}

void GameLogoAnimation::Start() { StartRoutine(anim()); }

Routine GameLogoAnimation::anim() {
    if (!GM) {
        LogLine("GameLogoAnimation: no game manager object to start");
        co_return;
    }
    // Waking the object runs the game manager's creation: frame rate, ads, settings.
    GM->SetActive(true);
    // This plain pointer is valid only while the object behind GM lives, which is why GM is tested
    // again after the waits below, before the pointer is used.
    auto* manager = GM->GetComponent<GameManager>();
    if (!manager) {
        LogLine("GameLogoAnimation: \"", GM->name(), "\" has no GameManager");
        co_return;
    }
    // A result of 1 leads to the menu; any other value starts the first level.
    const int result = manager->LoadData();
    const char* firstScene = result == 1 ? "menu" : "main";

    LogLine("Starting op");
    std::shared_ptr<SceneLoad> op = SceneManager::Of(gameObject().world()).LoadSceneAsync(firstScene);

    auto* rect = GetComponent<RectTransform>();
    auto* image = GetComponent<Image>();
    if (rect) {
        // A logo 200 wide has a growth of 20: it starts at 180 and gains 20 / 4 = 5 a second, so
        // it is back at 200 after four seconds. The last step may overshoot slightly, as the size
        // is not clamped.
        const Vec2 growth = rect->sizeDelta * 0.1f;
        initialSize = rect->sizeDelta.x;
        rect->sizeDelta = rect->sizeDelta - growth;
        if (image) image->color = Color(1, 1, 1, 0);
        // Back to full size in four seconds; fully visible within the first.
        while (rect->sizeDelta.x < initialSize) {
            const float dt = Time::deltaTime();
            rect->sizeDelta = rect->sizeDelta + growth * (1.0f / kGrowSeconds) * dt;
            if (image && image->color.a < 1.0f) image->color = Color(1, 1, 1, image->color.a + dt);
            co_await NextFrame{};
        }
    }

    LogLine("mid1");
    co_await WaitSeconds{1};

    // The game manager survives the load; the first spawner needs the car templates.
    if (!GM) co_return;
    manager->LoadCars();
    if (auto* animation = GetComponent<Animation>()) animation->Play();
    LogLine("pre-activation");

    while (op->progress() < 0.89f) co_await NextFrame{};

    LogLine("activating op");
    if (!GM) co_return;
    manager->actualScene = firstScene;
    // Comes after actualScene is set, so the manager already holds the new scene's name when the
    // scene is allowed to go live.
    op->allowSceneActivation = true;
}

}  // namespace ct
