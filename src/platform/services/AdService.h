#pragma once
// The advertising service of this machine: a local stand-in with the interface and the event
// flow of a mobile ad network.
//
// Simulated mode: an ad loads kLoadSeconds of real time after Load. Show raises "opening" and
// puts up a full-screen placeholder, which the UI layer draws from the state below: a countdown
// of kInterstitialSeconds (interstitial; it can be closed only once the countdown is over) or
// kRewardedSeconds (rewarded; it can be closed at any time, but the reward is earned only when
// the countdown has run to its end). Closing raises "closed" and the ad must be loaded again.
// Off mode (--ads off): every Load fails after the same delay and no ad is ever loaded.
//
// Everything happens on the main thread: the engine calls Tick once per frame with the real
// (unscaled) frame time, and every event is raised from inside Tick, in the order it arose.
// Game handlers should only set flags.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/Ad.h"
#include "platform/services/AdMode.h"

namespace ct {

class AdService {
public:
    static constexpr double kLoadSeconds = 1.0;
    static constexpr double kInterstitialSeconds = 5.0;
    static constexpr double kRewardedSeconds = 10.0;
    static constexpr int kRewardAmount = 1;
    static constexpr const char* kRewardType = "reward";

    AdService() = default;
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    // The service of this run. Ads must not outlive the service they were created with.
    static AdService& Instance();

    // Records the app's advertising identifier. Ads load without it as well.
    void Initialize(const std::string& appId);
    bool IsInitialized() const { return initialized_; }
    const std::string& AppId() const { return appId_; }

    void SetMode(AdMode mode) { mode_ = mode; }
    AdMode Mode() const { return mode_; }

    // Headless runs have nobody to press the close button: with auto-close on, a placeholder
    // closes itself as soon as its countdown is over (a rewarded ad after its reward).
    void SetAutoClose(bool on) { autoClose_ = on; }

    // Advances loads and the countdown by realSeconds, then raises the pending events.
    void Tick(double realSeconds);

    // --- The placeholder, for the UI layer that draws it ---
    bool IsShowing() const { return showing_ != nullptr; }
    // The ad on screen (its kind and unit), or nullptr.
    const Ad* ShowingAd() const { return showing_.get(); }
    // Seconds of the countdown still to run; 0 when over or nothing is showing.
    double SecondsLeft() const { return showing_ ? secondsLeft_ : 0.0; }
    // Whether the close button works now.
    bool CanClose() const;
    // Close was accepted; the placeholder goes away and "closed" is raised at the next Tick.
    bool CloseRequested() const { return closeRequested_; }
    // The rewarded ad on screen has earned its reward.
    bool RewardEarned() const { return rewardEarned_; }

    // The placeholder's close button: closes when CanClose(); returns whether it did.
    bool Close();
    // Ends the countdown at once, as if the player had watched it all (a rewarded ad earns its
    // reward), and closes. For headless scripts and tests.
    void Skip();

private:
    friend class Ad;
    void BeginLoad(const std::shared_ptr<Ad>& ad);
    void BeginShow(const std::shared_ptr<Ad>& ad);
    void Post(std::function<void()> event) { pending_.push_back(std::move(event)); }
    void AdvanceLoads(double seconds);
    void AdvanceShowing(double seconds);

    std::string appId_;
    bool initialized_ = false;
    AdMode mode_ = AdMode::Simulated;
    bool autoClose_ = false;

    std::vector<std::weak_ptr<Ad>> loading_;  // an ad dropped while loading is forgotten
    std::shared_ptr<Ad> showing_;             // held until its "closed" has been raised
    double secondsLeft_ = 0;
    bool closeRequested_ = false;
    bool rewardEarned_ = false;

    std::deque<std::function<void()>> pending_;
};

}  // namespace ct
