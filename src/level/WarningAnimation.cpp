#include "level/WarningAnimation.h"

#include <algorithm>

#include "platform/core/GameTime.h"
#include "platform/scene/ComponentRegistry.h"

namespace ct {

namespace {
// Open and close both take a sixth of a second whatever the panel's size.
constexpr float kRatePerSecond = 6.0f;
// Below this the panel is too small to matter; in scale units, not a share of the size.
constexpr float kHiddenScale = 0.1f;
}  // namespace

void WarningAnimation::Register() {
    ComponentRegistry::Instance()
        .Add<WarningAnimation>("WarningAnimation")
        .Method("Open", &WarningAnimation::Open)
        .Method("Close", &WarningAnimation::Close);
}

void WarningAnimation::Open() {
    gameObject().SetActive(true);
    StartRoutine(OpenAnim());
}

void WarningAnimation::Close() { StartRoutine(CloseAnim()); }

Routine WarningAnimation::OpenAnim() {
    GameObject& panel = gameObject();
    const float target = panel.localScale().x;
    const float rate = kRatePerSecond * target;
    float x = 0;
    while (x < target) {
        panel.SetLocalScale({x, x, 1});
        x = std::min(x + rate * Time::deltaTime(), target);
        co_await NextFrame{};
    }
    panel.SetLocalScale({target, target, 1});
}

Routine WarningAnimation::CloseAnim() {
    GameObject& panel = gameObject();
    const float start = panel.localScale().x;
    const float rate = kRatePerSecond * start;
    float x = start;
    while (x > kHiddenScale) {
        panel.SetLocalScale({x, x, 1});
        x -= rate * Time::deltaTime();
        co_await NextFrame{};
    }
    panel.SetLocalScale({start, start, 1});
    panel.SetActive(false);
}

}  // namespace ct
