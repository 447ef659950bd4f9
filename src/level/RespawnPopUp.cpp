/*
 * Runs a timed revive offer and writes its outcome to the game manager. Update notices the pop-up
 * becoming active and starts the countdown; a button or the timeout then ends it through
 * SetReviveState. Diamonds and refusal are answered at once, while the ad choice stops time and
 * sound and leaves the answer open. The ad's callbacks just set flags, which Update later turns
 * into an answer and a resumed game.
 */
#include "level/RespawnPopUp.h"

#include <algorithm>

#include "app/AudioManager.h"
#include "game/GameManager.h"
#include "level/WarningAnimation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/EventLog.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/services/BuildSettings.h"
#include "platform/services/RewardedAd.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/UIGraphic.h"

namespace ct {

namespace {
// The ad service needs a moment after the level starts; by the first failure it is ready.
constexpr double kLoadAdDelay = 2.0;

void SetAllSourcesPaused(bool paused) {
    for (AudioSource* source : FindObjectsOfType<AudioSource>()) {
        if (paused)
            source->Pause();
        else
            source->UnPause();
    }
}
}  // namespace

void RespawnPopUp::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance()
        .Add<RespawnPopUp>("RespawnPopUp")
        .Field("button_ad", &RespawnPopUp::button_ad)
        .Field("button_diamonds", &RespawnPopUp::button_diamonds)
        .Field("timer_bar", &RespawnPopUp::timer_bar)
        .Field("wait_time", &RespawnPopUp::wait_time)
        .Method("SetReviveState", &RespawnPopUp::SetReviveState);
}

void RespawnPopUp::Start() {
    // Has to come before the listeners below, since CloseControl searches inside pop_up.
    if (GameObject* warnings = Find("Canvas/Warnings")) pop_up = Ref<GameObject>(warnings->FindChild("respawn"));
    if (!pop_up) LogLine("RespawnPopUp: no pop-up 'respawn' under Canvas/Warnings");
    popUpAppeared = false;
    if (GameObject* manager = Find("GameManager")) GM = Ref<GameManager>(manager->GetComponent<GameManager>());
    if (!GM) LogLine("RespawnPopUp: no GameManager; revive answers go nowhere");

    // The pop-up's three controls answer through SetReviveState.
    if (button_diamonds) button_diamonds->AddListener([this] { SetReviveState(1); });
    if (button_ad) button_ad->AddListener([this] { SetReviveState(2); });
    if (Button* close = CloseControl()) close->AddListener([this] { SetReviveState(-1); });

    Invoke([this] { LoadAd(); }, kLoadAdDelay);
}

void RespawnPopUp::OnDestroy() {
    // The service may still hold the ad (until its "closed" is raised); it must not call back
    // into a component that is gone.
    if (videoad) {
        videoad->OnUserEarnedReward.Clear();
        videoad->OnAdClosed.Clear();
        videoad->OnAdOpening.Clear();
        videoad->OnAdFailedToShow.Clear();
    }
}

Button* RespawnPopUp::CloseControl() const {
    GameObject* close = pop_up ? pop_up->FindChild("close") : nullptr;
    return close ? close->GetComponent<Button>() : nullptr;
}

// Handlers are attached before Load, so no event of the new ad can arrive unheard. Each ad object
// serves for one showing, and Update calls this again after a close.
void RespawnPopUp::LoadAd() {
    OnDestroy();  // the previous ad, if any, is done with
    videoad = RewardedAd::Create(BuildSettings::Current().rewardedAdUnit);
    videoad->OnUserEarnedReward.Subscribe([this](int, const std::string&) { HandleUserEarnedReward(); });
    videoad->OnAdClosed.Subscribe([this] { HandleRewardBasedVideoClosed(); });
    videoad->OnAdOpening.Subscribe([this] { HandleOnAdOpening(); });
    videoad->OnAdFailedToShow.Subscribe([this](const std::string&) { HandleOnAdFailedToShow(); });
    videoad->Load();
}

// Earning the reward grants nothing yet; the revive is booked when the close event has been seen
// too.
void RespawnPopUp::HandleUserEarnedReward() {
    LogLine("HandleUserEarnedReward: rewarded.");
    adRewarded = true;
}

void RespawnPopUp::HandleRewardBasedVideoClosed() {
    LogLine("HandleRewardBasedVideoClosed event received");
    LogLine("HandleUserEarnedReward: closed.");
    adClosed = true;
}

void RespawnPopUp::HandleOnAdFailedToShow() {
    LogLine("Ad failed to show!");
    adFailedToShow = true;
}

void RespawnPopUp::HandleOnAdOpening() { LogLine("HandleUserEarnedReward: opened."); }

void RespawnPopUp::Update() {
    // The latch keeps the countdown from being started again on every frame the pop-up stays
    // active. Only Start resets it.
    if (pop_up && pop_up->activeSelf() && !popUpAppeared) {
        popUpAppeared = true;
        ActivateStuff();
    }
    // Replacing the ad here, not in its own close callback, avoids dropping the object while it is
    // still raising the event.
    if (adClosed) {
        adClosed = false;
        LoadAd();
        ResumeAfterAd();
        int answer = -1;
        if (adRewarded) {
            // Cleared so that the next ad, if closed early, does not inherit this reward. A
            // rewarded view uses up one stored ad revive, for example 3 becomes 2; an early close
            // keeps the count and answers -1.
            adRewarded = false;
            Preferences& prefs = Preferences::Instance();
            prefs.SetFloat("video_ads_timer", Time::time());
            prefs.SetInt("revive_ads", prefs.GetInt("revive_ads") - 1);
            prefs.Save();
            answer = 2;
        }
        Answer(answer);
    }
    if (adFailedToShow) {
        adFailedToShow = false;
        Answer(-1);
        ResumeAfterAd();
    }
}

// Undoes the freeze SetReviveState(2) made, whether the ad was closed or never showed.
void RespawnPopUp::ResumeAfterAd() {
    Time::SetTimeScale(1);
    AudioListener::SetPause(false);
    SetAllSourcesPaused(false);
}

void RespawnPopUp::Answer(int state) {
    if (GM) GM->reviveState = state;
    EventLog::Emit("revive_answer", {{"state", state}});
}

void RespawnPopUp::ActivateStuff() {
    StartRoutine(Timer());
    if (Button* close = CloseControl()) close->SetInteractable(true);
    // With a price of 5 the test is diamonds > 4, so exactly 5 is enough. Without a game manager
    // the button stays disabled.
    if (button_diamonds) button_diamonds->SetInteractable(GM && GM->player_diamonds > kRevivePrice - 1);
    if (button_ad)
        button_ad->SetInteractable(Preferences::Instance().GetInt("revive_ads") >= 1 && videoad &&
                                   videoad->IsLoaded());
}

Routine RespawnPopUp::Timer() {
    const double start = Time::timeD();
    Image* bar = timer_bar ? timer_bar->GetComponent<Image>() : nullptr;
    for (;;) {
        const double elapsed = Time::timeD() - start;
        // With wait_time 6, 1.5 seconds elapsed leaves 1 - 1.5 / 6 = 0.75 of the bar. A wait_time
        // of zero or less skips the division and times out on the first pass.
        const double left = wait_time > 0 ? 1.0 - elapsed / wait_time : 0.0;
        const bool over = elapsed + GameTime::kEpsilon >= wait_time;
        // Time's up shows an empty bar, not the sliver that summed frame times leave.
        if (timer_bar && bar) bar->fillAmount = over ? 0.0f : static_cast<float>(std::clamp(left, 0.0, 1.0));
        if (over) {
            SetReviveState(-1);
            co_return;
        }
        co_await NextFrame{};
    }
}

void RespawnPopUp::SetReviveState(int value) {
    if (Button* close = CloseControl()) close->SetInteractable(false);
    // Ends the countdown, which could otherwise overwrite the chosen answer with -1 later.
    StopAllRoutines();
    if (GameObject* audio = Find("AudioManager"))
        if (AudioManager* manager = audio->GetComponent<AudioManager>()) manager->PlayAudio("tap3");

    // Only the ad choice postpones its answer; Update gives it once the ad has closed or failed.
    if (value == 2) {
        SetAllSourcesPaused(true);
        Time::SetTimeScale(0);
        // Without an ad (pressed before one was asked for) the service cannot show anything:
        // the frame step then answers -1 as for any ad that fails to show.
        if (videoad)
            videoad->Show();
        else
            HandleOnAdFailedToShow();
    } else {
        Answer(value);
    }

    if (pop_up)
        if (WarningAnimation* anim = pop_up->GetComponent<WarningAnimation>()) anim->Close();
}

}  // namespace ct
