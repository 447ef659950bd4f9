/*
 * Exchanges diamonds for coins in three fixed offers, asking first. BuyCoins turns away a player
 * who cannot pay and otherwise starts BuyCoinsOperation, which opens the question and waits frame
 * by frame until ChangeConfirmState puts an answer in confirmState. The operation then closes the
 * question, checks the balance again, pays out and saves. Both pop-ups are scaled by
 * pop_up_animation, which keeps a record for each object in popUps_ so that overlapping animations
 * of one pop-up do not fight.
 */
#include "menu/MoneyShop.h"

#include <string>

#include "app/AudioManager.h"
#include "game/GameManager.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/UIGraphic.h"

namespace ct {

namespace {

struct Offer {
    int coins;
    int diamonds;
};
constexpr Offer kOffers[] = {{500, 10}, {1500, 20}, {5000, 60}};

// The index is the item number: item 1 gives 1500 coins for 20 diamonds. An item outside 0 to 2
// gives zero for zero instead of reading past the table.
Offer OfferFor(int item) {
    if (item < 0 || item >= static_cast<int>(std::size(kOffers))) return {0, 0};
    return kOffers[item];
}

// Pop-ups grow and shrink at six times their size per second: a sixth of a second each way.
constexpr float kPopUpRate = 6.0f;

}  // namespace

void MoneyShop::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance()
        .Add<MoneyShop>("MoneyShop")
        .Field("pop_up", &MoneyShop::pop_up)
        .Field("insufficient_funds", &MoneyShop::insufficient_funds)
        .Method("BuyCoins", &MoneyShop::BuyCoins)
        .Method("ChangeConfirmState", &MoneyShop::ChangeConfirmState)
        .Method("CloseInsufficientFunds", &MoneyShop::CloseInsufficientFunds);
}

void MoneyShop::Awake() {
    World& world = gameObject().world();
    if (GameObject* o = world.Find(GameManager::kObjectName)) GM = o->GetComponent<GameManager>();
    if (GameObject* o = world.Find("AudioManager")) audio = o->GetComponent<AudioManager>();
    if (!GM) LogLine("MoneyShop: no GameManager in the scene.");
    // The not-enough pop-up sits beside the panels on the canvas, outside this panel's prefab.
    if (!insufficient_funds)
        if (GameObject* canvas = world.Find("Canvas")) insufficient_funds = canvas->FindChild("insufficient_funds");
}

void MoneyShop::BuyCoins(int item) {
    if (!GM) return;
    const Offer offer = OfferFor(item);
    if (GM->player_diamonds < offer.diamonds) {
        StartRoutine(pop_up_animation(insufficient_funds, true));
        return;
    }
    StartRoutine(BuyCoinsOperation(item, offer.coins, offer.diamonds));
}

void MoneyShop::ShowPopUp(int value, int cost) {
    if (!pop_up) return;
    pop_up->SetActive(true);
    if (audio) audio->PlayAudio("tap2");
    if (GameObject* message = pop_up->FindChild("message"))
        if (auto* text = message->GetComponent<Text>())
            text->SetKey("exchange.confirm", {value, cost});
}

// 0 means no answer yet, 1 yes and -1 no; the waiting operation goes on at either non-zero value.
void MoneyShop::ChangeConfirmState(bool state) { confirmState = state ? 1 : -1; }

void MoneyShop::CloseInsufficientFunds() { StartRoutine(pop_up_animation(insufficient_funds, false)); }

Routine MoneyShop::pop_up_animation(Ref<GameObject> pop_up_obj, bool open) {
    if (!pop_up_obj) co_return;
    pop_up_obj->SetActive(true);
    // try_emplace leaves an existing entry alone, so only the first call records the current scale
    // as full size.
    auto at = popUps_.try_emplace(pop_up_obj.get(), PopUpState{pop_up_obj->localScale()}).first;
    const Vec3 initial = at->second.fullSize;
    // If a close takes number 2 while an open with number 1 is running, the open sees the 2 after
    // its next frame and stops before touching the scale again.
    const int generation = ++at->second.generation;
    const GameObject* key = pop_up_obj.get();
    // False once the pop-up is gone or a newer animation of it has started.
    auto mine = [this, &pop_up_obj, key, generation] {
        return pop_up_obj && popUps_[key].generation == generation;
    };
    if (open) {
        pop_up_obj->SetLocalScale({0, 0, 1});
        // Each frame adds a share of the full size: at 60 frames per second k is 0.1, so about ten
        // steps. The assignment after the loop removes any overshoot.
        while (pop_up_obj->localScale().x < initial.x) {
            const float k = kPopUpRate * Time::deltaTime();
            pop_up_obj->SetLocalScale(pop_up_obj->localScale() + initial * k);
            co_await NextFrame{};
            if (!mine()) co_return;
        }
        pop_up_obj->SetLocalScale(initial);
    } else {
        // Shrinks from the current scale, so closing a half-open pop-up takes about half as long.
        while (pop_up_obj->localScale().x > 0) {
            const float k = kPopUpRate * Time::deltaTime();
            pop_up_obj->SetLocalScale(pop_up_obj->localScale() - initial * k);
            co_await NextFrame{};
            if (!mine()) co_return;
        }
        pop_up_obj->SetActive(false);
        pop_up_obj->SetLocalScale(initial);
    }
}

Routine MoneyShop::BuyCoinsOperation(int item, int value, int cost) {
    ShowPopUp(value, cost);
    StartRoutine(pop_up_animation(pop_up, true));
    while (confirmState == 0) co_await NextFrame{};
    const int answer = confirmState;
    // Cleared in the same step that reads it, so one answer settles one operation and is not taken
    // for the answer to the next question.
    confirmState = 0;
    StartRoutine(pop_up_animation(pop_up, false));
    if (answer == -1 || !GM) co_return;
    // The balance was checked when the offer was chosen; diamonds spent while the question was
    // open (a second offer confirmed first) must not take the balance below zero.
    if (GM->player_diamonds < cost) {
        LogLine("Insufficient funds!");
        StartRoutine(pop_up_animation(insufficient_funds, true));
        co_return;
    }
    GM->player_money += value;
    GM->player_diamonds -= cost;
    // Saved only after both balances have changed, so that half an exchange is not what gets
    // stored.
    GM->SaveData();
    LogLine("Player has bought item ", item, " of coins.");
}

}  // namespace ct
