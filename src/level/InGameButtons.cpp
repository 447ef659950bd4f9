#include "level/InGameButtons.h"

#include "app/AudioManager.h"
#include "level/WarningAnimation.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/UIControls.h"

namespace ct {

void InGameButtons::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance()
        .Add<InGameButtons>("InGameButtons")
        .Field("pause_menu", &InGameButtons::pause_menu)
        .Field("dark_bg", &InGameButtons::dark_bg)
        .Field("pause_button", &InGameButtons::pause_button)
        .Method("PauseGame", &InGameButtons::PauseGame)
        .Method("ResumeGame", &InGameButtons::ResumeGame);
}

void InGameButtons::PauseGame() {
    if (levelEnded_) return;                              // over the reward panel it would only trap
    if (!pause_menu || pause_menu->activeSelf()) return;  // a second press changes nothing
    if (dark_bg) dark_bg->SetActive(true);
    // Shown at once: with the clock stopped an opening animation would never run.
    pause_menu->SetActive(true);
    Time::SetTimeScale(0);
    if (GameObject* holder = Find("AudioManager"))
        if (auto* audio = holder->GetComponent<AudioManager>()) audio->PlayAudio("tap2");
}

void InGameButtons::ResumeGame() {
    if (dark_bg) dark_bg->SetActive(false);
    Time::SetTimeScale(1);
    if (!pause_menu) return;
    if (auto* anim = pause_menu->GetComponent<WarningAnimation>())
        anim->Close();
    else
        pause_menu->SetActive(false);
}

void InGameButtons::LevelEnded() {
    levelEnded_ = true;
    if (pause_button) pause_button->SetInteractable(false);
}

void InGameButtons::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) return;  // the player resumes from the pause menu when ready
    // Only a level that runs: the clock already stands still under a rewarded ad or a pause,
    // and a pause menu that outlived the ad would leave the game running under it.
    const GameTime& time = gameObject().world().time();
    if (time.timeScale() == 0 || time.held()) return;
    LogLine("The game went to the background: pausing the level");
    PauseGame();
}

}  // namespace ct
