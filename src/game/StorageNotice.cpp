#include "game/StorageNotice.h"

#include "platform/core/EventLog.h"
#include "platform/core/GameTime.h"
#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIGraphic.h"

namespace ct {

void StorageNotice::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance()
        .Add<StorageNotice>("StorageNotice")
        .Field("banner", &StorageNotice::banner)
        .Field("message", &StorageNotice::message)
        .Field("more", &StorageNotice::more);
}

std::vector<std::string> StorageNotice::MessagesFor(GameManager::SaveProblem save, Preferences::LoadProblem prefs) {
    std::vector<std::string> keys;
    if (save == GameManager::SaveProblem::KeptAside) keys.push_back("notice.save_kept_aside");
    if (save == GameManager::SaveProblem::Unreadable) keys.push_back("notice.save_unreadable");
    if (prefs == Preferences::LoadProblem::KeptAside) keys.push_back("notice.settings_reset");
    if (prefs == Preferences::LoadProblem::Unreadable) keys.push_back("notice.settings_unreadable");
    return keys;
}

void StorageNotice::Start() {
    // The game manager has read the save by now: the loading scene reads it when it wakes the
    // manager, a direct start right after making it.
    const GameObject* holder = gameObject().parent();
    const GameManager* gm = holder ? holder->GetComponent<GameManager>() : nullptr;
    if (!gm)
        if (const GameObject* o = Find(GameManager::kObjectName)) gm = o->GetComponent<GameManager>();
    const std::vector<std::string> keys =
        MessagesFor(gm ? gm->saveProblem : GameManager::SaveProblem::None, Preferences::Instance().loadProblem());
    if (keys.empty() || !banner || !message) return;
    // Two messages share the banner as authored, the save's on top; one fills a lower banner.
    message->SetKey(keys[0]);
    if (keys.size() > 1 && more) {
        more->SetKey(keys[1]);
        more->gameObject().SetActive(true);
    } else {
        if (auto* box = banner->GetComponent<RectTransform>()) box->sizeDelta.y = kOneMessageHeight;
        if (auto* first = message->GetComponent<RectTransform>()) first->anchorMin.y = 0;
    }
    banner->SetActive(true);
    shownAt_ = Time::unscaledTime();
    EventLog::Emit("notice", {{"texts", keys}});
}

void StorageNotice::Update() {
    if (shownAt_ < 0 || Time::unscaledTime() - shownAt_ < kShowSeconds) return;
    if (banner) banner->SetActive(false);
    shownAt_ = -1;  // once per run: the manager and this notice live for the whole run
}

}  // namespace ct
