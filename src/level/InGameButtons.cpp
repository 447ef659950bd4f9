#include "level/InGameButtons.h"

#include "app/AudioManager.h"
#include "level/WarningAnimation.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"

namespace ct {

void InGameButtons::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance()
        .Add<InGameButtons>("InGameButtons")
        .Field("pause_menu", &InGameButtons::pause_menu)
        .Field("dark_bg", &InGameButtons::dark_bg)
        .Method("PauseGame", &InGameButtons::PauseGame)
        .Method("ResumeGame", &InGameButtons::ResumeGame);
}

void InGameButtons::PauseGame() {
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

}  // namespace ct
