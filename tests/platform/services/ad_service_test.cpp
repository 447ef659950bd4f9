/*
 * Drives the ad service with time fed in by hand: Load, Show and Close are requests, and a later
 * Tick moves the clock and delivers the events. The fixture holds one service and one log for a
 * test, and LoadedAd brings an ad to the ready state that most scenarios start from. The log turns
 * callbacks into strings, so a test compares both the kind and the order of events. Taking the log
 * empties it, which lets the next check see only what came after. Ticking by 0.0 delivers waiting
 * events without moving the countdown.
 */
#include "platform/services/AdService.h"

#include <gtest/gtest.h>

#include "platform/services/InterstitialAd.h"
#include "platform/services/RewardedAd.h"

namespace ct {
namespace {

// Writes every event of an ad into one list, in the order they arrive.
class EventLog {
public:
    // The subscriptions capture this log by address, so it has to be alive whenever a watched ad
    // sends an event.
    void Watch(Ad& ad) {
        ad.OnAdLoaded.Subscribe([this] { events.push_back("loaded"); });
        ad.OnAdOpening.Subscribe([this] { events.push_back("opening"); });
        ad.OnAdClosed.Subscribe([this] { events.push_back("closed"); });
        ad.OnAdFailedToLoad.Subscribe([this](const std::string& why) { events.push_back("failed to load: " + why); });
        ad.OnAdFailedToShow.Subscribe([this](const std::string& why) { events.push_back("failed to show: " + why); });
    }
    void Watch(RewardedAd& ad) {
        // The cast picks the overload for the base class. Without it the call would choose this
        // same function again and recurse without end.
        Watch(static_cast<Ad&>(ad));
        ad.OnUserEarnedReward.Subscribe([this](int amount, const std::string& type) {
            events.push_back("reward " + std::to_string(amount) + " " + type);
        });
    }
    // Leaves the list empty as it returns the old one, so one check's events cannot leak into the
    // next.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

class AdServiceTest : public ::testing::Test {
protected:
    // Expects an empty log on entry, since it takes the log and accepts nothing but a single
    // "loaded". The tick moves the whole service, so it also adds load time to other ads on it.
    template <class AdType>
    std::shared_ptr<AdType> LoadedAd() {
        auto ad = AdType::Create("unit", service);
        log.Watch(*ad);
        ad->Load();
        service.Tick(AdService::kLoadSeconds);
        EXPECT_TRUE(ad->IsLoaded());
        EXPECT_EQ(log.Take(), Events{"loaded"});
        return ad;
    }
    AdService service;
    EventLog log;
};

TEST_F(AdServiceTest, AnAdLoadsAfterOneSecondOfRealTime) {
    service.Initialize("app");
    auto ad = InterstitialAd::Create("unit", service);
    log.Watch(*ad);
    ad->Load();
    service.Tick(0.5);
    ad->Load();  // asking again while loading does not restart the wait
    service.Tick(0.25);
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_TRUE(log.events.empty());
    service.Tick(0.25);
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_EQ(log.Take(), Events{"loaded"});
}

TEST_F(AdServiceTest, InterstitialCanBeClosedOnlyAfterItsCountdown) {
    auto ad = LoadedAd<InterstitialAd>();
    ad->Show();
    EXPECT_TRUE(log.events.empty()) << "events come from Tick, not from inside Show";
    EXPECT_TRUE(service.IsShowing());
    EXPECT_EQ(service.ShowingAd(), ad.get());
    // This tick both opens the ad and counts against it: the countdown is 5 s, so 4.0 are left. A
    // Close now is refused and returns false.
    service.Tick(1.0);
    EXPECT_EQ(log.Take(), Events{"opening"});
    EXPECT_DOUBLE_EQ(service.SecondsLeft(), 4.0);
    EXPECT_FALSE(service.CanClose());
    EXPECT_FALSE(service.Close());

    service.Tick(4.0);
    EXPECT_TRUE(service.IsShowing()) << "nobody pressed close yet";
    EXPECT_TRUE(service.CanClose());
    // Close only notes the request here. The ad counts as closed, and the event goes out, in the
    // next tick.
    EXPECT_TRUE(service.Close());
    EXPECT_TRUE(service.CloseRequested());
    EXPECT_TRUE(log.events.empty());
    service.Tick(0.0);
    EXPECT_EQ(log.Take(), Events{"closed"});
    EXPECT_FALSE(service.IsShowing());
    EXPECT_FALSE(ad->IsLoaded()) << "a shown ad must be loaded again";
}

// The reward is due at 10 s of watching. The second case ticks 9 s, asks to close, then ticks 5 s
// more: the close request is handled before the time is counted, so passing 10 s in that tick
// earns nothing. Skip after 2 s gives the reward and the close together.
TEST_F(AdServiceTest, RewardOnlyWhenTheCountdownIsWatchedToTheEnd) {
    struct Case {
        const char* name;
        std::function<void(AdService&)> watch;
        Events expected;
    } cases[] = {
        {"closed at 9.9 s", [](AdService& s) { s.Tick(9.9); s.Close(); s.Tick(1.0); },
         {"opening", "closed"}},
        {"closed in the frame that would end it", [](AdService& s) { s.Tick(9.0); s.Close(); s.Tick(5.0); },
         {"opening", "closed"}},
        {"watched, then closed", [](AdService& s) { s.Tick(10.0); s.Tick(3.0); s.Close(); s.Tick(0.0); },
         {"opening", "reward 1 reward", "closed"}},
        {"skipped by a script", [](AdService& s) { s.Tick(2.0); s.Skip(); s.Tick(0.0); },
         {"opening", "reward 1 reward", "closed"}},
    };
    // The cases share one service and one log, so each must end with its ad closed and its events
    // taken, or the next LoadedAd would fail.
    for (const Case& c : cases) {
        auto ad = LoadedAd<RewardedAd>();
        ad->Show();
        EXPECT_TRUE(service.CanClose()) << c.name << ": a rewarded ad can always be closed";
        c.watch(service);
        EXPECT_EQ(log.Take(), c.expected) << c.name;
        EXPECT_FALSE(service.IsShowing()) << c.name;
    }
}

// Covers both refusals, an ad that is not loaded and a second ad while one is on screen. The
// refusal comes as an event, and a refused ad keeps its loaded state.
TEST_F(AdServiceTest, ShowWithoutALoadedAdFailsToShow) {
    auto unloaded = RewardedAd::Create("unit", service);
    log.Watch(*unloaded);
    unloaded->Show();
    service.Tick(0.0);
    EXPECT_EQ(log.Take(), Events{"failed to show: the ad is not loaded"});
    EXPECT_FALSE(service.IsShowing());

    auto first = LoadedAd<InterstitialAd>();
    auto second = LoadedAd<InterstitialAd>();
    first->Show();
    second->Show();
    service.Tick(0.0);
    // The parentheses around the list are needed because the preprocessor does not group by braces
    // and would split the macro's arguments at the comma.
    EXPECT_EQ(log.Take(), (Events{"opening", "failed to show: another ad is showing"}));
    EXPECT_TRUE(second->IsLoaded()) << "the refused ad stays ready for later";
}

// A load in this mode fails after the same one second wait, not at once: nothing at 0.5 s, the
// failure at 1.0 s. The 60 s that follow show that the ad does not become ready later by itself.
TEST_F(AdServiceTest, OffModeNeverLoads) {
    service.SetMode(AdMode::Off);
    auto ad = RewardedAd::Create("unit", service);
    log.Watch(*ad);
    ad->Load();
    service.Tick(0.5);
    EXPECT_TRUE(log.events.empty());
    service.Tick(0.5);
    EXPECT_EQ(log.Take(), Events{"failed to load: ads are off"});
    service.Tick(60.0);
    EXPECT_FALSE(ad->IsLoaded());
    ad->Show();
    service.Tick(0.0);
    EXPECT_EQ(log.Take(), Events{"failed to show: the ad is not loaded"});
}

TEST_F(AdServiceTest, AutoCloseEndsAHeadlessAdByItself) {
    service.SetAutoClose(true);
    auto ad = LoadedAd<RewardedAd>();
    ad->Show();
    service.Tick(9.0);
    EXPECT_TRUE(service.IsShowing());
    // At 9 + 1 = 10 s the reward and the close come out of the same tick, in that order, with no
    // call to Close.
    service.Tick(1.0);
    EXPECT_EQ(log.Take(), (Events{"opening", "reward 1 reward", "closed"}));
}

TEST_F(AdServiceTest, HandlesMayDropOrReloadTheirAd) {
    // Dropped while loading: forgotten without an event.
    {
        auto ad = InterstitialAd::Create("unit", service);
        ad->Load();
    }
    // Runs past the load time of the dropped ad, when its load would have finished.
    service.Tick(2.0);

    // Dropped while showing: its closed event still reaches the handler, which loads a new ad.
    auto ad = LoadedAd<RewardedAd>();
    std::shared_ptr<RewardedAd> next;
    // The handler creates and loads an ad from inside the service's Tick, so the service must cope
    // with new ads while it is delivering events.
    ad->OnAdClosed.Subscribe([&] {
        next = RewardedAd::Create("unit", service);
        next->Load();
    });
    ad->Show();
    // Gives up the test's own handle while the ad is on screen. The reward and close events must
    // still arrive.
    ad.reset();
    service.Tick(1.0);
    service.Skip();
    service.Tick(0.0);
    EXPECT_EQ(log.Take(), (Events{"opening", "reward 1 reward", "closed"}));
    ASSERT_TRUE(next);
    // The new load began during the closing tick of 0.0 s, so it needs the full load time from
    // here.
    service.Tick(AdService::kLoadSeconds);
    EXPECT_TRUE(next->IsLoaded());
}

}  // namespace
}  // namespace ct
