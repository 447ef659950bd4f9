#pragma once
// The diamonds-to-coins exchange with its confirmation pop-up, and the scale animation of its
// two pop-ups (the upgrade shop uses it for its insufficient-funds pop-up too).
#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace ct {

class GameManager;
class AudioManager;

class MoneyShop : public Component {
public:
    static void Register();
    Ref<GameObject> pop_up;
    Ref<GameObject> insufficient_funds;
    int confirmState = 0;

    void Awake() override;
    void BuyCoins(int item);
    void ShowPopUp(int value, int cost);
    void ChangeConfirmState(bool state);
    void CloseInsufficientFunds();
    Routine pop_up_animation(Ref<GameObject> pop_up_obj, bool open);
    Routine BuyCoinsOperation(int item, int value, int cost);

private:
    Ref<GameManager> GM;
    Ref<AudioManager> audio;

    // A pop-up's full size is the scale it had when first animated, so an open that starts
    // while another animation of it runs still ends at full size; the newest animation of a
    // pop-up takes over from the older one.
    struct PopUpState {
        Vec3 fullSize;
        int generation = 0;
    };
    std::unordered_map<const GameObject*, PopUpState> popUps_;
};

}  // namespace ct
