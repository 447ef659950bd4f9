// The revive pop-up on the real prefab (Canvas/Warnings/respawn) with the local ad service, and
// the refill of the rewarded-ad allowance, judged alone and through the routine against a
// network-time server on the loopback interface.
#include <gtest/gtest.h>

#include <limits>

#include <memory>
#include <string>

#include "game/GameManager.h"
#include "level/AdTimer.h"
#include "level/RespawnPopUp.h"
#include "level/WarningAnimation.h"
#include "menu/NtpResponder.h"
#include "menu/TimeCheck.h"
#include "menu/TimeInternet.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/EventLog.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/engine/PlatformComponents.h"
#include "platform/scene/Template.h"
#include "platform/services/AdService.h"
#include "platform/services/RewardedAd.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/UIGraphic.h"
#include "support/ScratchDataFixture.h"
#include "support/TempAssets.h"

namespace ct {
namespace {

constexpr double kFrame = 1.0 / 60;

// The level canvas as the scene has it: RespawnPopUp on Warnings, the pop-up prefab under it.
const char* kCanvas = R"({
  "name": "Canvas", "components": [{"type": "Canvas"}],
  "children": [{"name": "Warnings",
    "components": [{"type": "RespawnPopUp", "wait_time": 6,
                    "button_ad": "Warnings/respawn/panel/button_ad",
                    "button_diamonds": "Warnings/respawn/panel/button_diamonds",
                    "timer_bar": "Warnings/respawn/panel/timer_back/timer_bar"}],
    "children": [{"template": "prefabs/level/respawn"}]}]})";

class PrefsFixture : public test::ScratchDataFixture {
protected:
    Preferences& prefs() { return Preferences::Instance(); }
};

class RespawnTest : public PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        RegisterPlatformComponents();
        GameManager::Register();
        WarningAnimation::Register();
        RespawnPopUp::Register();
        AdService::Instance().SetMode(AdMode::Simulated);
        Fresh();
    }
    void TearDown() override {
        world.reset();
        PrefsFixture::TearDown();
    }

    // A new level scene: game manager, canvas and pop-up, an empty event log, time scale 1.
    void Fresh() {
        world.reset();
        world = std::make_unique<World>();
        EventLog::StartCapture();
        GM = world->CreateObject("GameManager")->AddComponent<GameManager>();
        Instantiate(Template::FromJson("Canvas", Json::parse(kCanvas)));
        popup = world->Find("Canvas/Warnings")->GetComponent<RespawnPopUp>();
        panel = world->Find("Canvas/Warnings")->FindChild("respawn");
        Frame();  // RespawnPopUp starts
    }

    // One frame as the engine runs it: the ad service's events first.
    void Frame() {
        AdService::Instance().Tick(kFrame);
        world->RunFrame(kFrame);
    }
    void RunFor(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) Frame();
    }
    // The failing routine's part: open the pop-up with its animation.
    void OpenPopUp() {
        GM->reviveState = 0;
        panel->GetComponent<WarningAnimation>()->Open();
        Frame();
    }
    Button* ButtonAt(const char* path) { return panel->FindChild(path)->GetComponent<Button>(); }
    float Fill() { return panel->FindChild("panel/timer_back/timer_bar")->GetComponent<Image>()->fillAmount; }
    size_t Answers() { return EventLog::CapturedOfType("revive_answer").size(); }

    std::unique_ptr<World> world;
    GameManager* GM = nullptr;
    RespawnPopUp* popup = nullptr;
    GameObject* panel = nullptr;
};

TEST_F(RespawnTest, OffersAreEnabledByDiamondsAndByTheAllowanceWithALoadedAd) {
    struct Case {
        int diamonds, reviveAds;
        double openAt;  // seconds after the level start: the ad loads 2 s + 1 s in
        bool diamondsOn, adOn;
    };
    const Case cases[] = {
        {5, 1, 4, true, true},   {4, 5, 4, false, true}, {5, 0, 4, true, false},  // no allowance
        {20, 5, 1, true, false},  // the ad is not loaded yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.diamonds << " diamonds, " << c.reviveAds << " ads, at " << c.openAt);
        Fresh();
        GM->player_diamonds = c.diamonds;
        prefs().SetInt("revive_ads", c.reviveAds);
        RunFor(c.openAt);
        EXPECT_EQ(popup->Ad() && popup->Ad()->IsLoaded(), c.openAt > 3.1);
        OpenPopUp();
        EXPECT_TRUE(popup->popUpAppeared);
        EXPECT_EQ(ButtonAt("panel/button_diamonds")->interactable, c.diamondsOn);
        EXPECT_EQ(ButtonAt("panel/button_ad")->interactable, c.adOn);
        EXPECT_TRUE(ButtonAt("close")->interactable);
    }
}

TEST_F(RespawnTest, TheCountdownEmptiesTheBarAndAnswersMinusOneExactlyOnce) {
    OpenPopUp();
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    RunFor(3);
    EXPECT_NEAR(Fill(), 0.5f, 0.01f);
    EXPECT_EQ(Answers(), 0u);
    RunFor(3.05);
    EXPECT_EQ(GM->reviveState, -1);
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    EXPECT_FALSE(ButtonAt("close")->interactable);
    RunFor(5);
    EXPECT_FALSE(panel->activeSelf());  // closed by its animation
    EXPECT_EQ(Answers(), 1u);
    EXPECT_EQ(EventLog::CapturedOfType("revive_answer")[0]["state"], -1);
}

TEST_F(RespawnTest, PressingAnOfferStopsTheCountdown) {
    for (const auto& [path, state] : {std::pair{"panel/button_diamonds", 1}, std::pair{"close", -1}}) {
        SCOPED_TRACE(path);
        Fresh();
        GM->player_diamonds = 5;
        OpenPopUp();
        RunFor(2);
        ButtonAt(path)->Click();
        EXPECT_EQ(GM->reviveState, state);
        const float fill = Fill();
        GM->reviveState = 0;  // the failing routine has read it
        RunFor(8);
        EXPECT_EQ(GM->reviveState, 0);
        EXPECT_EQ(Answers(), 1u);
        EXPECT_FLOAT_EQ(Fill(), fill);
        EXPECT_FALSE(panel->activeSelf());
    }
}

TEST_F(RespawnTest, ARewardedReviveChargesTheAllowanceAndSetsTheInterstitialStamp) {
    prefs().SetInt("revive_ads", 3);
    RunFor(4);
    OpenPopUp();
    ButtonAt("panel/button_ad")->Click();
    EXPECT_EQ(world->time().timeScale(), 0.0);
    RunFor(1);
    EXPECT_TRUE(AdService::Instance().IsShowing());
    EXPECT_EQ(GM->reviveState, 0);  // no answer while the ad plays
    const double clock = world->time().time();

    AdService::Instance().Skip();  // watched to the end: reward, then closed
    Frame();
    EXPECT_EQ(GM->reviveState, 2);
    EXPECT_EQ(prefs().GetInt("revive_ads"), 2);
    EXPECT_FLOAT_EQ(prefs().GetFloat("video_ads_timer"), static_cast<float>(clock));
    EXPECT_EQ(world->time().timeScale(), 1.0);
    EXPECT_FALSE(AudioListener::IsPaused());
    EXPECT_EQ(Answers(), 1u);
    ASSERT_TRUE(popup->Ad());
    RunFor(1.2);
    EXPECT_TRUE(popup->Ad()->IsLoaded());  // a fresh ad for the next time
}

TEST_F(RespawnTest, AnAdClosedEarlyOrFailingToShowAnswersMinusOneAndResumes) {
    // Closed before the reward: the allowance is not charged.
    prefs().SetInt("revive_ads", 3);
    RunFor(4);
    OpenPopUp();
    ButtonAt("panel/button_ad")->Click();
    RunFor(0.5);
    ASSERT_TRUE(AdService::Instance().Close());
    Frame();
    EXPECT_EQ(GM->reviveState, -1);
    EXPECT_EQ(prefs().GetInt("revive_ads"), 3);
    EXPECT_EQ(world->time().timeScale(), 1.0);

    // Asked to show before any ad has loaded.
    Fresh();
    prefs().SetInt("revive_ads", 3);
    OpenPopUp();
    popup->SetReviveState(2);
    EXPECT_EQ(world->time().timeScale(), 0.0);
    Frame();
    Frame();
    EXPECT_EQ(GM->reviveState, -1);
    EXPECT_EQ(world->time().timeScale(), 1.0);
    EXPECT_TRUE(Log::CapturedContains("Ad failed to show!"));
    EXPECT_EQ(prefs().GetInt("revive_ads"), 3);
}

// ---- Refill of the allowance ----

class AdTimerTest : public PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        AdTimer::Register();
        TimeInternet::Register();
    }
    static constexpr int64_t kNow = 3913056000;
    World world;
};

TEST_F(AdTimerTest, RefillTable) {
    struct Case {
        int64_t minutesAgo;
        int adsBefore;
        int adsAfter;
        int64_t stampMoved;  // seconds
    };
    const Case cases[] = {
        {31, 0, 3, 90 * 60},  {31, 3, 5, 90 * 60},  // capped at 5
        {29, 0, 0, 0},        {30, 0, 0, 0},        // more than 30 minutes are needed
        {31, 5, 5, 0},        {-600, 0, 0, 0},      // full; a stamp in the future
        // Three days with 4 left: 432 half-hours, the stamp lands far past now.
        {3 * 24 * 60, 4, 5, 432 * 1800},
    };
    AdTimer* timer = world.CreateObject("timer")->AddComponent<AdTimer>();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.minutesAgo << " min, " << c.adsBefore << " ads");
        const int64_t stamp = kNow - c.minutesAgo * 60;
        prefs().SetString("reward_ads_timer", std::to_string(stamp));
        prefs().SetInt("revive_ads", c.adsBefore);
        timer->RefillAt(kNow);
        EXPECT_EQ(prefs().GetInt("revive_ads"), c.adsAfter);
        EXPECT_EQ(prefs().GetString("reward_ads_timer"), std::to_string(stamp + c.stampMoved));
    }
    // After the three-day refill nothing more comes until now passes the new stamp by 30 min.
    const int64_t farStamp = std::stoll(prefs().GetString("reward_ads_timer"));
    prefs().SetInt("revive_ads", 0);
    timer->RefillAt(kNow + 5 * 24 * 3600);
    EXPECT_EQ(prefs().GetInt("revive_ads"), 0);
    timer->RefillAt(farStamp + 31 * 60);
    EXPECT_EQ(prefs().GetInt("revive_ads"), 3);
}

TEST_F(AdTimerTest, AFarReadingRefillsOnlyWhenAnotherAgreesAndABrokenStampIsNone) {
    double steady = 0;
    TimeCheck::SetSteadyClock([&steady] { return steady; });
    TimeCheck::Forget();
    AdTimer* timer = world.CreateObject("timer")->AddComponent<AdTimer>();
    prefs().SetString("reward_ads_timer", std::to_string(kNow));
    prefs().SetInt("revive_ads", 0);
    const int64_t far = kNow + 20LL * 365 * 24 * 3600;  // a wrong reply, twenty years ahead
    timer->RefillAt(far);
    EXPECT_EQ(prefs().GetInt("revive_ads"), 0);
    EXPECT_EQ(prefs().GetString("reward_ads_timer"), std::to_string(kNow));
    steady += 60;
    timer->RefillAt(kNow + 31 * 60);  // the next pass: the true time, which disagrees with it
    EXPECT_EQ(prefs().GetInt("revive_ads"), 3);
    steady += 60;
    timer->RefillAt(far);
    EXPECT_EQ(prefs().GetInt("revive_ads"), 3) << "far again, but not the same far";
    steady += 60;
    timer->RefillAt(far + 60);
    EXPECT_EQ(prefs().GetInt("revive_ads"), 5) << "two readings a minute apart: believed";

    // Stamps and counts that the game never writes.
    for (const std::string stamp : {"-9223372036854775808", "1e9", "-1"}) {
        prefs().SetString("reward_ads_timer", stamp);
        prefs().SetInt("revive_ads", 0);
        timer->RefillAt(kNow);
        EXPECT_EQ(prefs().GetInt("revive_ads"), 0) << stamp;
    }
    prefs().SetString("reward_ads_timer", std::to_string(kNow - 31 * 60));
    prefs().SetInt("revive_ads", std::numeric_limits<int>::min());
    timer->RefillAt(kNow);
    EXPECT_EQ(prefs().GetInt("revive_ads"), 3) << "a count below 0 is read as 0";
    TimeCheck::SetSteadyClock(nullptr);
}

TEST_F(AdTimerTest, AStampThatIsNoTimeIsReplacedByTheFirstNetworkTime) {
    test::NtpResponder server;
    server.seconds = static_cast<uint32_t>(kNow);
    prefs().SetString("reward_ads_timer", "-9223372036854775808");
    prefs().SetInt("revive_ads", 0);
    GameObject* manager = world.CreateObject("GameManager");
    manager->AddComponent<TimeInternet>()->UseSettings(server.Settings());
    world.CreateObject("timer")->AddComponent<AdTimer>();
    world.RunFrame(kFrame);
    EXPECT_EQ(prefs().GetString("reward_ads_timer"), std::to_string(kNow));
    EXPECT_EQ(prefs().GetInt("revive_ads"), 5);
}

TEST_F(AdTimerTest, TheRoutineTakesTheFirstStampThenRefillsFromNetworkTime) {
    test::NtpResponder server;
    server.seconds = static_cast<uint32_t>(kNow);
    GameObject* manager = world.CreateObject("GameManager");
    manager->AddComponent<TimeInternet>()->UseSettings(server.Settings());
    world.CreateObject("timer")->AddComponent<AdTimer>();
    world.RunFrame(kFrame);  // starts: first stamp and the full allowance

    EXPECT_EQ(prefs().GetString("reward_ads_timer"), std::to_string(kNow));
    EXPECT_EQ(prefs().GetInt("revive_ads"), 5);
    const int first = server.requests;
    EXPECT_EQ(first, 1);

    // Two revives later, 40 minutes of network time pass; the pass after the 300 s wait refills.
    prefs().SetInt("revive_ads", 3);
    server.seconds = static_cast<uint32_t>(kNow + 40 * 60);
    for (int i = 0; i < 301 * 60; ++i) world.RunFrame(kFrame);
    EXPECT_EQ(server.requests, 2);
    EXPECT_EQ(prefs().GetInt("revive_ads"), 5);
    EXPECT_EQ(prefs().GetString("reward_ads_timer"), std::to_string(kNow + 4 * 1800));
    EXPECT_TRUE(Log::CapturedContains("new_ads found: 4"));
}

TEST_F(AdTimerTest, WithoutNetworkTimeNoStampAndNoAllowanceAreWritten) {
    test::NtpResponder silent(/*answer=*/false);
    GameObject* manager = world.CreateObject("GameManager");
    manager->AddComponent<TimeInternet>()->UseSettings(silent.Settings());
    world.CreateObject("timer")->AddComponent<AdTimer>();
    world.RunFrame(kFrame);
    EXPECT_FALSE(prefs().HasKey("reward_ads_timer"));
    EXPECT_EQ(prefs().GetInt("revive_ads"), 0);
    EXPECT_EQ(silent.requests, 1);
    // A minute later it asks again.
    for (int i = 0; i < 61 * 60; ++i) world.RunFrame(kFrame);
    EXPECT_EQ(silent.requests, 2);
    EXPECT_FALSE(prefs().HasKey("reward_ads_timer"));
}

}  // namespace
}  // namespace ct
