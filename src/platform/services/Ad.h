#pragma once
// One ad of the advertising service, held by game code through a shared handle (see
// InterstitialAd and RewardedAd). Load, then Show once it IsLoaded; an ad that has been shown
// must be loaded again before the next Show. Every outcome arrives as an event, delivered by
// AdService::Tick on the main thread, never from inside Load or Show.
#include <memory>
#include <string>

#include "platform/services/AdEvent.h"

namespace ct {

class AdService;

class Ad : public std::enable_shared_from_this<Ad> {
public:
    enum class Kind { Interstitial, Rewarded };

    virtual ~Ad() = default;
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    Kind GetKind() const { return kind_; }
    const std::string& UnitId() const { return unitId_; }

    // Asks for an ad (with an empty request). Loading already, loaded or showing: no effect.
    void Load();
    bool IsLoaded() const { return state_ == State::Loaded; }
    // Shows the loaded ad; when it is not loaded, raises OnAdFailedToShow instead.
    void Show();

    AdEvent<> OnAdLoaded;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;
    AdEvent<const std::string&> OnAdFailedToLoad;  // the reason
    AdEvent<const std::string&> OnAdFailedToShow;  // the reason

protected:
    Ad(Kind kind, std::string unitId, AdService& service);

private:
    friend class AdService;
    enum class State { Idle, Loading, Loaded, Showing };

    Kind kind_;
    std::string unitId_;
    AdService& service_;
    State state_ = State::Idle;
    double loadSecondsLeft_ = 0;
};

}  // namespace ct
