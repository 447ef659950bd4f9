/*
 * Switches on two scene objects one after the other from a single routine begun in Start; an unset
 * reference is skipped without changing the timing of the other.
 */
#include "level/MainProgressiveLoading.h"

#include "platform/scene/ComponentRegistry.h"

namespace ct {

namespace {
constexpr float kTopPanelDelay = 0.5f;
constexpr float kRewardPanelDelay = 3.0f;
}  // namespace

void MainProgressiveLoading::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance()
        .Add<MainProgressiveLoading>("MainProgressiveLoading")
        .Field("Top_Panel", &MainProgressiveLoading::Top_Panel)
        .Field("reward_panel", &MainProgressiveLoading::reward_panel);
}

void MainProgressiveLoading::Start() { StartRoutine(Reveal()); }

Routine MainProgressiveLoading::Reveal() {
    co_await WaitSeconds{kTopPanelDelay};
    if (Top_Panel) Top_Panel->SetActive(true);
    // Counted from the top panel's step, so this one comes 0.5 + 3.0 = 3.5 seconds in.
    co_await WaitSeconds{kRewardPanelDelay};
    if (reward_panel) reward_panel->SetActive(true);
}

}  // namespace ct
