/*
 * Runs the life of simulated ads as a state machine: Idle, Loading, Loaded, Showing and back to
 * Idle. Load and Show only change state and queue events; Tick advances the timers and then raises
 * what was queued. One ad at most is showing, and its countdown and flags live in the service
 * rather than in the ad.
 */
#include "platform/services/AdService.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/services/RewardedAd.h"

namespace ct {

AdService& AdService::Instance() {
    static AdService instance;
    return instance;
}

void AdService::Initialize(const std::string& appId) {
    appId_ = appId;
    initialized_ = true;
    if (mode_ == AdMode::Off)
        LogLine("Ads are off: no ad will load (app ", appId, ")");
    else
        LogLine("Simulated ad service initialised for app ", appId);
}

void AdService::BeginLoad(const std::shared_ptr<Ad>& ad) {
    if (ad->state_ != Ad::State::Idle) return;
    ad->state_ = Ad::State::Loading;
    ad->loadSecondsLeft_ = kLoadSeconds;
    loading_.push_back(ad);
}

void AdService::BeginShow(const std::shared_ptr<Ad>& ad) {
    std::string refusal;
    if (ad->state_ != Ad::State::Loaded) refusal = "the ad is not loaded";
    else if (showing_) refusal = "another ad is showing";
    if (!refusal.empty()) {
        // A refusal changes no state, so a loaded ad turned away because another is showing stays
        // loaded. The captured handle keeps the ad alive until the event is raised.
        Post([ad, refusal] { ad->OnAdFailedToShow.Raise(refusal); });
        return;
    }
    ad->state_ = Ad::State::Showing;
    showing_ = ad;
    secondsLeft_ = ad->GetKind() == Ad::Kind::Rewarded ? kRewardedSeconds : kInterstitialSeconds;
    closeRequested_ = false;
    rewardEarned_ = false;
    Post([ad] { ad->OnAdOpening.Raise(); });
}

bool AdService::CanClose() const {
    if (!showing_ || closeRequested_) return false;
    return showing_->GetKind() == Ad::Kind::Rewarded || secondsLeft_ <= 0;
}

bool AdService::Close() {
    if (!CanClose()) return false;
    closeRequested_ = true;
    return true;
}

void AdService::Skip() {
    if (!showing_ || closeRequested_) return;
    // With the countdown at zero and the close requested, the next Tick queues the reward first
    // and "closed" after it.
    secondsLeft_ = 0;
    closeRequested_ = true;
}

void AdService::Tick(double realSeconds) {
    // A negative, infinite or NaN frame time counts as zero, so it cannot disturb the timers.
    const double seconds = std::isfinite(realSeconds) ? std::max(0.0, realSeconds) : 0.0;
    AdvanceLoads(seconds);
    AdvanceShowing(seconds);

    // Events raised by handlers (a failed Show inside "closed" ...) wait for the next Tick.
    std::deque<std::function<void()>> events;
    // The swap empties the queue before any handler runs, so the loop never walks a container that
    // handlers are adding to.
    events.swap(pending_);
    for (auto& event : events) event();
}

void AdService::AdvanceLoads(double seconds) {
    std::vector<std::weak_ptr<Ad>> stillLoading;
    for (const auto& weak : loading_) {
        std::shared_ptr<Ad> ad = weak.lock();
        if (!ad || ad->state_ != Ad::State::Loading) continue;
        ad->loadSecondsLeft_ -= seconds;
        if (ad->loadSecondsLeft_ > 0) {
            // The mode is read when the delay ends, not when the load began, so switching it
            // meanwhile decides the outcome.
            stillLoading.push_back(weak);
        } else if (mode_ == AdMode::Off) {
            ad->state_ = Ad::State::Idle;
            Post([ad] { ad->OnAdFailedToLoad.Raise("ads are off"); });
        } else {
            ad->state_ = Ad::State::Loaded;
            Post([ad] { ad->OnAdLoaded.Raise(); });
        }
    }
    loading_.swap(stillLoading);
}

void AdService::AdvanceShowing(double seconds) {
    if (!showing_) return;
    // A close request stops the countdown where it was: a rewarded ad closed early earns
    // nothing, however long the frame that carries the close.
    if (!closeRequested_) secondsLeft_ = std::max(0.0, secondsLeft_ - seconds);

    std::shared_ptr<Ad> ad = showing_;
    // The flag keeps the reward to one per showing, since the placeholder may stay at zero for
    // many Ticks until it is closed.
    if (secondsLeft_ <= 0 && ad->GetKind() == Ad::Kind::Rewarded && !rewardEarned_) {
        rewardEarned_ = true;
        // Relies on each ad of kind Rewarded really being a RewardedAd, as the cast is unchecked.
        auto rewarded = std::static_pointer_cast<RewardedAd>(ad);
        Post([rewarded] { rewarded->OnUserEarnedReward.Raise(kRewardAmount, kRewardType); });
    }
    if (secondsLeft_ <= 0 && autoClose_) closeRequested_ = true;
    if (!closeRequested_) return;

    // State is reset before "closed" is raised, so its handlers can already call Load on this ad
    // or Show on another loaded one.
    ad->state_ = Ad::State::Idle;
    showing_.reset();
    secondsLeft_ = 0;
    closeRequested_ = false;
    rewardEarned_ = false;
    Post([ad] { ad->OnAdClosed.Raise(); });
}

}  // namespace ct
