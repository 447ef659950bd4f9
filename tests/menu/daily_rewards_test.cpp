// The six-day reward calendar on its real panel. Every visit of the menu builds the panel anew
// and gets its time from a fixed clock, as the network would give it: the claim window of 24 to
// 38 hours, the lost streak, the cycle of six days and the claim that pays and saves.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "menu/ShopSceneFixture.h"
#include "menu/TimeCheck.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/RectTransform.h"

namespace ct {
namespace {

constexpr int64_t kHour = 3600;
constexpr int64_t kStart = 3'900'000'000;  // a network time in 2023, seconds since 1900

class DailyRewardsTest : public test::ShopSceneFixture {
protected:
    void SetUp() override {
        ShopSceneFixture::SetUp();
        // The menu's navigator, up and running before the menu's panels.
        world.CreateObject("Main Camera")->AddComponent<MenuNavigator>();
        Frames(1);
    }

    // One visit of the menu at network time `now` (-1: no network time).
    void Visit(double now) {
        if (GameObject* old = world.Find("Canvas")) {
            world.Destroy(old);
            Frames(1);
        }
        BuildCanvas({"daily_rewards"});
        panel = At("Canvas/daily_rewards");
        auto* nav = At("Main Camera")->GetComponent<MenuNavigator>();
        nav->DailyRewardsMenu = Ref<GameObject>(*panel);
        panel->GetComponent<RectTransform>()->SetAnchoredPosition({5000, 0});  // away, as the navigator keeps it
        rewards = panel->GetComponent<DailyRewards>();
        rewards->timeSource = [now] { return now; };
        Frames(1);
    }
    bool Offered() { return panel->GetComponent<RectTransform>()->anchoredPosition.x == 0; }
    void Claim() { Press(panel, "panel/claim"); }
    static int CurrentDay() { return Preferences::Instance().GetInt(DailyRewards::kCurrentDayKey); }
    static std::string Stamp() { return Preferences::Instance().GetString(DailyRewards::kLastCheckKey); }
    // As after a claim at `at` with `claimed` days of the cycle behind the player.
    static void ClaimedBefore(int64_t at, int claimed) {
        Preferences::Instance().SetInt(DailyRewards::kCurrentDayKey, claimed);
        Preferences::Instance().SetString(DailyRewards::kLastCheckKey, std::to_string(at));
    }

    GameObject* panel = nullptr;
    DailyRewards* rewards = nullptr;
};

TEST_F(DailyRewardsTest, FirstVisitOnlyStartsTheClock) {
    Visit(static_cast<double>(kStart) + 0.75);
    EXPECT_FALSE(Offered());
    EXPECT_EQ(Stamp(), std::to_string(kStart));
    EXPECT_EQ(CurrentDay(), 0);
    EXPECT_EQ(GM->player_diamonds, 0);

    // The day after, the first day is offered.
    Visit(static_cast<double>(kStart + 24 * kHour));
    EXPECT_TRUE(Offered());
    EXPECT_EQ(TextOf(panel, "panel/day_text"), "DAY 1");
}

TEST_F(DailyRewardsTest, TheNextDayIsOfferedFrom24To38HoursAfterTheLastClaim) {
    const struct {
        int64_t after;
        bool offered;
        bool streakLost;
    } cases[] = {
        {23 * kHour + 59 * 60, false, false},
        {24 * kHour, true, false},
        {38 * kHour + 59 * 60, true, false},
        {39 * kHour, false, true},
        {100 * kHour, false, true},
        {-30 * kHour, false, false},  // network time behind the last claim
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after / 60);
        ClaimedBefore(kStart, 3);
        Visit(static_cast<double>(kStart + c.after));
        EXPECT_EQ(Offered(), c.offered);
        if (c.offered) {
            EXPECT_EQ(TextOf(panel, "panel/day_text"), "DAY 4");
            EXPECT_EQ(rewards->diamondReward(), 10);
            EXPECT_EQ(rewards->coinsReward(), 100);
        }
        EXPECT_EQ(CurrentDay(), c.streakLost ? 0 : 3);
        EXPECT_EQ(Stamp(), std::to_string(c.streakLost ? kStart + c.after : kStart));
        EXPECT_EQ(GM->player_diamonds, 0) << "an offer pays nothing until claimed";
    }
}

TEST_F(DailyRewardsTest, OnlyTheNetworkClockCounts) {
    // The device's own clock may say anything: two network hours after the claim is too early.
    ClaimedBefore(kStart, 2);
    Visit(static_cast<double>(kStart + 2 * kHour));
    EXPECT_FALSE(Offered());

    // Without network time (or with a reading no time could be) nothing is offered and
    // nothing is stored.
    const double noTimes[] = {-1, static_cast<double>(TimeCheck::kLatestStored), std::numeric_limits<double>::quiet_NaN()};
    for (double noTime : noTimes) {
        Preferences::Instance().DeleteAll();
        Visit(noTime);
        EXPECT_FALSE(Offered()) << noTime;
        EXPECT_FALSE(Preferences::Instance().HasKey(DailyRewards::kLastCheckKey)) << noTime;
    }
    EXPECT_EQ(CountLogLines("DailyRewards: Couldn't get current time."), 3);
}

TEST_F(DailyRewardsTest, SixClaimsMakeACycleAndTheSeventhDayIsDayOneAgain) {
    const struct {
        int diamonds, coins;
    } table[] = {{5, 30}, {5, 40}, {10, 40}, {10, 100}, {15, 110}, {15, 120}, {5, 30}, {5, 40}};
    int64_t now = kStart;
    Visit(static_cast<double>(now));
    int diamonds = 0, coins = 0;
    for (int visit = 0; visit < 8; ++visit) {
        const int day = visit % 6 + 1;
        SCOPED_TRACE(visit);
        now += 25 * kHour;
        Visit(static_cast<double>(now));
        ASSERT_TRUE(Offered());
        EXPECT_EQ(TextOf(panel, "panel/day_text"), "DAY " + std::to_string(day));
        for (int d = 1; d <= 6; ++d)
            EXPECT_EQ(Child(panel, "panel/day" + std::to_string(d) + "/check")->activeSelf(), d < day) << d;

        GM->DeleteData();
        Claim();
        diamonds += table[visit].diamonds;
        coins += table[visit].coins;
        EXPECT_EQ(GM->player_diamonds, diamonds);
        EXPECT_EQ(GM->player_money, coins);
        SaveFile::ReadResult saved = Saved();
        EXPECT_EQ(saved.status, SaveFile::Status::Loaded) << "the claim is saved at once";
        EXPECT_EQ(saved.data.player_diamonds, diamonds);
        EXPECT_EQ(saved.data.player_money, coins);
        EXPECT_EQ(CurrentDay(), day);
        EXPECT_EQ(Stamp(), std::to_string(now));

        EXPECT_FALSE(Offered()) << "the calendar leaves after the claim";
        GameObject* box = At("Canvas/confirmation_box");
        EXPECT_TRUE(box->activeSelf());
        EXPECT_EQ(TextOf(box, "coins"), std::to_string(table[visit].coins));
        EXPECT_EQ(TextOf(box, "money"), std::to_string(table[visit].diamonds));
    }
}

TEST_F(DailyRewardsTest, AFarFutureReadingMovesNothingUntilAnotherReadingAgrees) {
    // One wrong reply ten years ahead used to lose the streak and store that time, so the
    // calendar paid nothing for ten years. The network clock now has to agree with itself.
    double steady = 0;
    TimeCheck::SetSteadyClock([&steady] { return steady; });
    TimeCheck::Forget();
    ClaimedBefore(kStart, 3);
    const int64_t decade = 10 * 365 * 24 * kHour;
    Visit(static_cast<double>(kStart + decade));
    EXPECT_EQ(CurrentDay(), 3);
    EXPECT_EQ(Stamp(), std::to_string(kStart));
    EXPECT_EQ(CountLogLines("waiting for another reading"), 1);

    // The next visit's reading is 25 hours later, but the game ran only a minute: it agrees
    // with the last good time, not with the far one, and the day is offered as usual.
    steady += 60;
    Visit(static_cast<double>(kStart + 25 * kHour));
    EXPECT_TRUE(Offered());

    // A player back after 40 days: the first reading waits, the second one agrees with it
    // (the network time moved as the steady clock did) and the streak is lost as it should be.
    const int64_t back = kStart + 40 * 24 * kHour;
    steady += 5;
    Visit(static_cast<double>(back));
    EXPECT_EQ(CurrentDay(), 3);
    steady += 30;
    Visit(static_cast<double>(back + 30));
    EXPECT_EQ(CurrentDay(), 0);
    EXPECT_EQ(Stamp(), std::to_string(back + 30));
    TimeCheck::SetSteadyClock(nullptr);
}

TEST_F(DailyRewardsTest, AStoredCheckThatIsNoTimeCountsAsAbsent) {
    // The smallest 64-bit number used to overflow the subtraction (a sanitizer abort).
    for (const std::string stored : {"-9223372036854775808", "99999999999999999999", "soon", "", "-5"}) {
        SCOPED_TRACE(stored);
        Preferences::Instance().SetInt(DailyRewards::kCurrentDayKey, 2);
        Preferences::Instance().SetString(DailyRewards::kLastCheckKey, stored);
        Visit(static_cast<double>(kStart));
        EXPECT_FALSE(Offered());
        EXPECT_EQ(Stamp(), std::to_string(kStart)) << "the clock starts again, as on a first visit";
        EXPECT_EQ(CurrentDay(), 2);
    }
}

TEST_F(DailyRewardsTest, AnUnclaimedOfferIsOfferedAgainOnTheNextVisit) {
    ClaimedBefore(kStart, 1);
    Visit(static_cast<double>(kStart + 25 * kHour));
    ASSERT_TRUE(Offered());
    Visit(static_cast<double>(kStart + 30 * kHour));
    EXPECT_TRUE(Offered());
    EXPECT_EQ(TextOf(panel, "panel/day_text"), "DAY 2");
    EXPECT_EQ(CurrentDay(), 1);
    EXPECT_EQ(Stamp(), std::to_string(kStart));
}

}  // namespace
}  // namespace ct
