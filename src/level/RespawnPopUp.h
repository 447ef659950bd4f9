#pragma once
// The revive pop-up ("respawn" under "Canvas/Warnings"): when the level fails it offers one
// continue, for 5 diamonds or for a rewarded ad, while a countdown bar runs out. The answer goes
// into the game manager's reviveState, which the failing routine polls each frame.
//
// The component sits on an object that stays active (Canvas/Warnings), not on the pop-up:
// the pop-up is stored hidden and is hidden again while the ad plays, and the ad's outcome is
// turned into an answer by this component's frame step.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/ui/UIControls.h"

namespace ct {

class GameManager;
class RewardedAd;

class RespawnPopUp : public Component {
public:
    static constexpr int kRevivePrice = 5;

    static void Register();

    // Authored.
    Ref<Button> button_ad;
    Ref<Button> button_diamonds;
    Ref<GameObject> timer_bar;  // its Image's fill runs from 1 to 0
    float wait_time = 6;

    bool popUpAppeared = false;
    Ref<GameObject> pop_up;
    bool adFailedToShow = false;
    bool adClosed = false;
    bool adRewarded = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // 1 diamonds, 2 rewarded ad (answer comes when the ad is over), -1 no revive.
    void SetReviveState(int value);
    void ActivateStuff();
    Routine Timer();
    void LoadAd();

    void HandleUserEarnedReward();
    void HandleRewardBasedVideoClosed();
    void HandleOnAdFailedToShow();
    void HandleOnAdOpening();

    const std::shared_ptr<RewardedAd>& Ad() const { return videoad; }

private:
    void Answer(int state);
    void ResumeAfterAd();
    Button* CloseControl() const;

    Ref<GameManager> GM;
    std::shared_ptr<RewardedAd> videoad;
};

}  // namespace ct
