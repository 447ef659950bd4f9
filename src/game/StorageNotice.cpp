#include "game/StorageNotice.h"

#include "platform/core/EventLog.h"
#include "platform/core/GameTime.h"
#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/UIGraphic.h"

namespace ct {

void StorageNotice::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance()
        .Add<StorageNotice>("StorageNotice")
        .Field("banner", &StorageNotice::banner)
        .Field("message", &StorageNotice::message);
}

std::string StorageNotice::MessageFor(GameManager::SaveProblem save, Preferences::LoadProblem prefs) {
    std::string text;
    if (save == GameManager::SaveProblem::KeptAside)
        text = "Your saved progress was damaged. It has been kept aside and a new game begins.";
    else if (save == GameManager::SaveProblem::Unreadable)
        text = "Your saved progress could not be read. You can play, but progress is not saved.";
    const char* settings = nullptr;
    if (prefs == Preferences::LoadProblem::KeptAside)
        settings = "Your settings were damaged and have been reset.";
    else if (prefs == Preferences::LoadProblem::Unreadable)
        settings = "Your settings could not be read. Changes are not kept.";
    if (settings) text += (text.empty() ? "" : " ") + std::string(settings);
    return text;
}

void StorageNotice::Start() {
    // The game manager has read the save by now: the loading scene reads it when it wakes the
    // manager, a direct start right after making it.
    const GameObject* holder = gameObject().parent();
    const GameManager* gm = holder ? holder->GetComponent<GameManager>() : nullptr;
    if (!gm)
        if (const GameObject* o = Find(GameManager::kObjectName)) gm = o->GetComponent<GameManager>();
    const std::string text =
        MessageFor(gm ? gm->saveProblem : GameManager::SaveProblem::None, Preferences::Instance().loadProblem());
    if (text.empty()) return;
    if (message) message->SetText(text);
    if (banner) banner->SetActive(true);
    shownAt_ = Time::unscaledTime();
    EventLog::Emit("notice", {{"text", text}});
}

void StorageNotice::Update() {
    if (shownAt_ < 0 || Time::unscaledTime() - shownAt_ < kShowSeconds) return;
    if (banner) banner->SetActive(false);
    shownAt_ = -1;  // once per run: the manager and this notice live for the whole run
}

}  // namespace ct
