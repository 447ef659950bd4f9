/*
 * Copies the game manager's coin and diamond balances into two labels, from a routine that Start
 * launches and that repeats every half second.
 */
#include "menu/MoneyAreaText.h"

#include <string>

#include "game/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/UIGraphic.h"

namespace ct {

namespace {
constexpr float kRefreshSeconds = 0.5f;
}

void MoneyAreaText::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance()
        .Add<MoneyAreaText>("MoneyAreaText")
        .Field("coinsText", &MoneyAreaText::coinsText)
        .Field("diamondsText", &MoneyAreaText::diamondsText);
}

void MoneyAreaText::Start() {
    if (GameObject* o = gameObject().world().Find(GameManager::kObjectName)) GM = o->GetComponent<GameManager>();
    // Without a manager the routine is not started and the labels keep their authored text.
    if (!GM) {
        LogLine("MoneyAreaText: no GameManager in the scene.");
        return;
    }
    StartRoutine(RefreshWallet());
}

Routine MoneyAreaText::RefreshWallet() {
    // Writes before it waits, so the labels are filled on the first pass rather than half a second
    // late.
    while (GM) {
        if (coinsText) coinsText->SetNumber(GM->player_money);
        if (diamondsText) diamondsText->SetNumber(GM->player_diamonds);
        co_await WaitSeconds{kRefreshSeconds};
    }
}

}  // namespace ct
