// The level HUD on a small hand-built canvas with the real paths: penalty counting and the
// loss sequence, stars as cars pass, the revive and its hearts, the reward panel, the time
// text and the interstitial rule of the navigation buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameManagerFixture.h"
#include "level/IngameInterface.h"
#include "level/WarningAnimation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/EventLog.h"
#include "platform/core/GameTime.h"
#include "platform/engine/PlatformComponents.h"
#include "platform/scene/Template.h"
#include "platform/services/AdService.h"
#include "platform/services/InterstitialAd.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIGraphic.h"
#include "traffic/CarController.h"

namespace ct {
namespace {

// Plays the level HUD on a canvas assembled in code. MakeHud creates the objects at the paths and
// references the HUD uses, wakes the canvas and runs one frame so that the HUD starts; tests then
// call AddPenalty, AddCarPass or a button method and let time pass with RunSeconds, since the
// revive offer and its answer play out over several frames. HUD and GameManager work on shared
// state: limits and level records come from the manager, while reviveState, canPlayerRevive and
// isEndingGame carry the revive and the end of the level. Limits and upgrades have to be in place
// before MakeHud, because the HUD takes them at its start.
constexpr double kFrame = 1.0 / 60;

// Whether the manager was asked to end the level (its end-of-level routine has begun).
bool EndGameAsked(const GameManager& gm, const std::vector<std::string>&) { return gm.isEndingGame; }

// The pointers are filled by MakeHud and refer to objects owned by the world. MakeHud is meant to
// run once per test: a second call would append three more entries to topStars and to rewardStars,
// and the indexes would still point at the first canvas.
class IngameInterfaceTest : public test::GameManagerFixture {
protected:
    void SetUp() override {
        GameManagerFixture::SetUp();
        RegisterUiComponents();
        IngameInterface::Register();
        WarningAnimation::Register();
        EventLog::StartCapture();
        gm = MakeManager();
        gm->maxPenaltyPoints = 20;
        gm->TotalLevels = 3;
        // The three counts exercise the rounding of the star marks: 15 divides neatly, 25 lands on
        // a half, and 2 is so small that both lower marks coincide.
        gm->carsNeededToPassFor3Stars = {15, 25, 2};
        // Level 2 needs 1 star in all and level 3 needs 4; the reward panel cases are built on
        // these two numbers.
        gm->starsNeededToPlayLevel = {0, 1, 4};
        gm->levelData.resize(3);
        // A bare object is enough for the heart. The revive test finds the copies by this name.
        gm->RevivalHeart = Template::FromJson("RevivalHeart", Json{{"name", "heart"}});
    }
    GameObject* Child(GameObject* parent, const std::string& name, bool active = true) {
        GameObject* o = world.CreateObject(name, parent);
        o->SetActive(active);
        return o;
    }
    // Gives the object a clip to play. Tests ask isPlaying right after the HUD call, before
    // another frame runs, so 0.3 s does not run out in between.
    static Animation* WithClip(GameObject* o) {
        auto* anim = o->AddComponent<Animation>();
        AnimationClip clip;
        clip.name = "pop";
        clip.length = 0.3f;
        anim->clips.push_back(clip);
        return anim;
    }
    static Text* WithText(GameObject* o) { return o->AddComponent<Text>(); }

    // The canvas of the level with the HUD on it; the HUD starts with the next frame.
    IngameInterface* MakeHud(int level = 0) {
        // Chosen before the HUD starts, because the start reads the limits at this index.
        gm->CurrentSelectedMap = level;
        GameObject* canvas = world.CreateObject("Canvas");
        canvas->SetActive(false);  // the HUD wakes once its panels exist
        GameObject* top = Child(canvas, "Top_Panel");
        GameObject* bar = Child(top, "progress_bar");
        blueBar = Child(bar, "blue_bar")->AddComponent<Image>();
        GameObject* cars = Child(bar, "cars_pass");
        carsText = WithText(cars);
        carsAnim = WithClip(cars);
        GameObject* stars = Child(top, "stars");
        starsAnim = WithClip(stars);
        // Hidden at first, so that a star seen later was switched on by the HUD.
        for (int i = 1; i <= 3; ++i) topStars.push_back(Child(stars, "stars_" + std::to_string(i), false));
        GameObject* box = Child(top, "penaltybox");
        penaltyText = WithText(Child(box, "penalty"));
        penaltyAnim = WithClip(Child(box, "penalty_icon"));

        reward = Child(canvas, "reward_panel");
        rewardRect = reward->AddComponent<RectTransform>();
        // Parked off to the side. Opening the panel changes x alone, and the unusual height of 40
        // shows whether y was kept.
        rewardRect->anchoredPosition = {-1000, 40};
        rewardAnim = WithClip(reward);
        WithText(Child(reward, "title"));
        GameObject* rstars = Child(reward, "stars");
        for (int i = 1; i <= 3; ++i) rewardStars.push_back(Child(rstars, "star_" + std::to_string(i), false));
        GameObject* slots = Child(reward, "reward_slots");
        for (const char* n : {"money", "penalty", "carspass"}) WithText(Child(slots, n));
        WithText(Child(reward, "level"));
        WithText(Child(reward, "Time"));
        playButton = Child(reward, "btn_round_play");

        GameObject* warnings = Child(canvas, "Warnings");
        respawn = Child(warnings, "respawn", false);
        respawn->AddComponent<WarningAnimation>();

        // Added while the canvas is still inactive, so the references below are filled in before
        // the HUD wakes and looks at them.
        hud = canvas->AddComponent<IngameInterface>();
        hud->blue_bar = Ref<GameObject>(blueBar->gameObject());
        hud->cars_pass = Ref<GameObject>(cars);
        hud->stars_empty = Ref<GameObject>(stars);
        hud->stars_1 = Ref<GameObject>(topStars[0]);
        hud->stars_2 = Ref<GameObject>(topStars[1]);
        hud->stars_3 = Ref<GameObject>(topStars[2]);
        hud->penalty_text = Ref<Text>(penaltyText);
        hud->penalty_icon = Ref<GameObject>(penaltyAnim->gameObject());
        hud->reward_panel = Ref<GameObject>(reward);
        canvas->SetActive(true);
        world.RunFrame(kFrame);  // Start
        return hud;
    }

    // A car with its controller and the "Car" tag. It is placed at a chosen point because the
    // revive leaves a heart where each car stood.
    CarController* MakeCar(const std::string& name, Vec3 at) {
        GameObject* car = world.CreateObject(name);
        car->SetTag("Car");
        car->SetPosition(at);
        return car->AddComponent<CarController>();
    }

    void RunSeconds(double s) {
        // Adding 0.5 rounds to the nearest whole frame. Without it a product such as 1.4 * 60 that
        // falls a hair under 84 would lose a frame.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) world.RunFrame(kFrame);
    }

    GameManager* gm = nullptr;
    IngameInterface* hud = nullptr;
    Image* blueBar = nullptr;
    Text* carsText = nullptr;
    Text* penaltyText = nullptr;
    Animation *carsAnim = nullptr, *starsAnim = nullptr, *penaltyAnim = nullptr, *rewardAnim = nullptr;
    std::vector<GameObject*> topStars, rewardStars;
    GameObject* reward = nullptr;
    RectTransform* rewardRect = nullptr;
    GameObject* playButton = nullptr;
    GameObject* respawn = nullptr;
};

TEST_F(IngameInterfaceTest, StartTakesTheLevelLimitsWithThePenaltyUpgradeAndClearsTheCounters) {
    gm->player_upgrades = {"penalty_1", "penalty_2"};  // only the highest grade counts
    MakeHud(1);
    // The base of 20 plus 10 for penalty_2; penalty_1 is not added to it.
    EXPECT_EQ(hud->MaxPenaltyPoints, 30);
    EXPECT_EQ(hud->CarsNeededFor3Stars, 25);
    EXPECT_EQ(penaltyText->text, "<color=red>0</color>/30");
    EXPECT_EQ(carsText->text, "0");
    EXPECT_FLOAT_EQ(blueBar->fillAmount, 0.0f);
}

TEST_F(IngameInterfaceTest, WithoutAGameManagerTheHudSwitchesItselfOff) {
    world.Destroy(&gm->gameObject());
    // Destroy only marks the object, so the removal is carried out here; otherwise the HUD created
    // next could still find the manager.
    world.ProcessRemovals();
    GameObject* canvas = world.CreateObject("Canvas");
    auto* alone = canvas->AddComponent<IngameInterface>();
    // No frame has run yet, so the HUD must switch itself off as it wakes, not at its start.
    EXPECT_FALSE(alone->enabled());
    EXPECT_EQ(CountLogLines("Game is in debugging mode. InGameInterface has been disabled!"), 1);
    // A penalty on the limit freezes the level but has no manager to call; nothing breaks.
    alone->AddPenalty(25);
    EXPECT_TRUE(alone->immuneToPenalty);
}

TEST_F(IngameInterfaceTest, PenaltiesRefreshTheTextAndOnlyRealPointsPulseTheIcon) {
    MakeHud();
    // Zero points still redraw the text, but nothing was lost, so the icon stays still.
    hud->AddPenalty(0);
    EXPECT_EQ(penaltyText->text, "<color=red>0</color>/20");
    EXPECT_FALSE(penaltyAnim->isPlaying());

    hud->AddPenalty(5);
    EXPECT_EQ(penaltyText->text, "<color=red>5</color>/20");
    EXPECT_TRUE(penaltyAnim->isPlaying());

    hud->immuneToPenalty = true;
    // A marker text: with the same points a redraw would leave the text looking unchanged, so only
    // a foreign string proves that an immune HUD returns before touching it.
    penaltyText->SetText("untouched");
    hud->AddPenalty(5);
    EXPECT_EQ(hud->CurrentPenaltyPoints, 5);
    EXPECT_EQ(penaltyText->text, "untouched");
}

// The parameter is the last penalty, added to 15 points already taken: 5 lands exactly on the
// limit of 20, and 8 goes past it to 23.
class PenaltyLimitTest : public IngameInterfaceTest, public ::testing::WithParamInterface<int> {};

TEST_P(PenaltyLimitTest, ReachingOrPassingTheLimitFreezesTheLevelAndOffersTheRevive) {
    {
        const int last = GetParam();
        MakeHud();
        CarController* car = MakeCar("car_a", {0, 0, 0});
        hud->AddPenalty(15);
        hud->AddPenalty(last);
        EXPECT_TRUE(hud->immuneToPenalty) << "immune as soon as the call returns";
        // The sum is shown as it is, not capped at the limit: the second case reads 23/20.
        EXPECT_EQ(penaltyText->text, "<color=red>" + std::to_string(15 + last) + "</color>/20");
        EXPECT_TRUE(car->isForcedStopped);
        EXPECT_TRUE(car->isAccident);
        EXPECT_EQ(EventLog::CapturedOfType("max_penalty").size(), 1u);

        // 1.4 s is 84 frames and the 0.2 s below adds 12, so the two checks sit on either side of
        // the 1.5 s wait.
        RunSeconds(1.4);
        EXPECT_FALSE(respawn->activeSelf()) << "the offer waits 1.5 s";
        RunSeconds(0.2);
        EXPECT_TRUE(respawn->activeSelf());
        // The revive counts as used once it is offered, before the player answers. A declined
        // offer therefore does not come back.
        EXPECT_FALSE(gm->canPlayerRevive);
        EXPECT_EQ(EventLog::CapturedOfType("revive_offered").size(), 1u);
        // The level must not end while the offer is still open.
        EXPECT_FALSE(EndGameAsked(*gm, Log::Captured()));
    }
}
INSTANTIATE_TEST_SUITE_P(TwentyAndTwentyThreeOfTwenty, PenaltyLimitTest, ::testing::Values(5, 8));

// `answer` is what goes into the manager's reviveState, and `diamondsAfter` is what remains of the
// 10 the player starts with.
struct ReviveCase { int answer; int diamondsAfter; };
class ReviveTest : public IngameInterfaceTest, public ::testing::WithParamInterface<ReviveCase> {};

TEST_P(ReviveTest, ReviveOnThePenaltyRouteGivesTenPointsBackAndTurnsEveryCarIntoAHeart) {
    {
        const ReviveCase c = GetParam();
        gm->player_diamonds = 10;
        MakeHud();
        MakeCar("car_a", {1, 2, 0});
        CarController* b = MakeCar("car_b", {-1, 0.5f, 0});
        // The revive has to find cars by their CarController and not by tag; a search for "Car"
        // would leave this one on the road.
        b->gameObject().SetTag("Default");  // a crashed car goes as well
        hud->AddPenalty(20);
        RunSeconds(1.6);
        ASSERT_TRUE(respawn->activeSelf());

        // The answer travels through the manager: the HUD's waiting routine picks it up on the
        // next frame and sets it back to 0, so that one answer is not taken twice.
        gm->reviveState = c.answer;
        world.RunFrame(kFrame);
        EXPECT_EQ(gm->reviveState, 0);
        EXPECT_EQ(gm->player_diamonds, c.diamondsAfter);
        RunSeconds(0.9);
        // About 0.92 s after the answer, counting the frame above; points, immunity and cars
        // change together once the full second is over.
        EXPECT_EQ(hud->CurrentPenaltyPoints, 20) << "play resumes 1 s after the answer";
        RunSeconds(0.2);
        // 20 points less the 10 given back.
        EXPECT_EQ(hud->CurrentPenaltyPoints, 10);
        EXPECT_EQ(penaltyText->text, "<color=red>10</color>/20");
        EXPECT_FALSE(hud->immuneToPenalty);
        EXPECT_TRUE(world.FindObjectsOfType<CarController>().empty());
        std::vector<Vec3> hearts;
        for (GameObject* root : world.roots())
            if (root->name() == "heart") hearts.push_back(root->position());
        // Positions are compared in order as well: the hearts appear among the world's roots in
        // the order the cars were made, each at its car's place.
        EXPECT_EQ(hearts, (std::vector<Vec3>{{1, 2, 0}, {-1, 0.5f, 0}}));
        std::vector<Json> removed = EventLog::CapturedOfType("car_removed");
        ASSERT_EQ(removed.size(), 2u);
        for (const Json& e : removed) EXPECT_EQ(e["by"], "revive");

        // The next limit ends the level: the revive was used.
        hud->AddPenalty(10);
        // The 10 points left plus these 10 reach the limit of 20 again, and canPlayerRevive is
        // already false, so there is no second offer.
        EXPECT_TRUE(EndGameAsked(*gm, Log::Captured()));
    }
}
// 1: paid with five diamonds; 2: after a rewarded ad.
INSTANTIATE_TEST_SUITE_P(DiamondsOrAd, ReviveTest, ::testing::Values(ReviveCase{1, 5}, ReviveCase{2, 10}));

TEST_F(IngameInterfaceTest, DecliningOrHavingNoReviveLeftEndsTheLevel) {
    MakeHud();
    hud->AddPenalty(20);
    RunSeconds(1.6);
    // -1 is the refusal. The HUD clears it like any other answer, then ends the level.
    gm->reviveState = -1;
    world.RunFrame(kFrame);
    EXPECT_EQ(gm->reviveState, 0);
    EXPECT_TRUE(EndGameAsked(*gm, Log::Captured()));
    // A refusal gives no points back, so the result keeps the full 20.
    EXPECT_EQ(hud->CurrentPenaltyPoints, 20);
}

TEST_F(IngameInterfaceTest, WithTheReviveUsedTheLevelEndsAtOnceWithoutAnOffer) {
    MakeHud();
    gm->canPlayerRevive = false;
    // Goes straight past the limit, 25 of 20, in a single call.
    hud->AddPenalty(25);
    EXPECT_TRUE(EndGameAsked(*gm, Log::Captured())) << "no 1.5 s wait";
    // The wait for the offer would be a running routine, so a count of zero shows that the direct
    // route was taken.
    EXPECT_EQ(hud->runningRoutineCount(), 0);
    RunSeconds(2);
    EXPECT_FALSE(respawn->activeSelf());
    EXPECT_TRUE(EventLog::CapturedOfType("revive_offered").empty());
}

// `needed` repeats the level's limit so that a change in SetUp is noticed at once. For 15 cars the
// marks are 5, 10 and 15; for 25 they are 8, 16 and 25.
struct StarCase { int level; int needed; std::vector<int> starsAfterCar; };  // index = car - 1
class StarMarksTest : public IngameInterfaceTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarMarksTest, StarsComeExactlyAtTheirMarks) {
    {
        const StarCase& c = GetParam();
        MakeHud(c.level);
        ASSERT_EQ(hud->CarsNeededFor3Stars, c.needed);
        std::vector<int> seen;
        for (size_t car = 0; car < c.starsAfterCar.size(); ++car) {
            hud->AddCarPass(1);
            seen.push_back(hud->currentStars);
            // At most one top-panel picture: the one of the current stars.
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(topStars[k]->activeSelf(), hud->currentStars == k + 1) << "car " << car + 1;
        }
        EXPECT_EQ(seen, c.starsAfterCar);
        // Each list runs one car past the target, so this also checks that the bar stops at full:
        // 16 of 15 still reads 1.
        EXPECT_FLOAT_EQ(blueBar->fillAmount, 1.0f);
        EXPECT_EQ(carsText->text, std::to_string(c.starsAfterCar.size()));
        EXPECT_TRUE(carsAnim->isPlaying());
        EXPECT_TRUE(starsAnim->isPlaying());
        std::vector<int> emitted;
        for (const Json& e : EventLog::CapturedOfType("stars")) emitted.push_back(e["stars"]);
        // An event is sent when the star count changes, not for each mark passed. With 2 cars
        // needed the first car leads from none to two stars, so there is no event for one star.
        EXPECT_EQ(emitted, c.needed == 2 ? (std::vector<int>{2, 3}) : (std::vector<int>{1, 2, 3}));
    }
}
INSTANTIATE_TEST_SUITE_P(
    Needed15And25And2, StarMarksTest,
    ::testing::Values(StarCase{0, 15, {0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3}},
                      // 16.5 rounds to the even 16
                      StarCase{1, 25, {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3}},
                      // both lower marks round to 1: the two-star rule is tested first
                      StarCase{2, 2, {2, 3, 3}}));

TEST_F(IngameInterfaceTest, BlueBarFollowsTheCountTowardsThreeStars) {
    MakeHud();
    for (int i = 0; i < 4; ++i) hud->AddCarPass(1);
    EXPECT_FLOAT_EQ(blueBar->fillAmount, 4.0f / 15.0f);
}

// `level` is zero-based. `stars` is this run's result and lights the panel's stars; `stored` goes
// into the manager's records, whose total is held against the next level's threshold to decide
// `next`.
struct RewardCase { int level; int stars; std::vector<int> stored; bool next; };
class RewardPanelTest : public IngameInterfaceTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardPanelTest, ShowsTheResultAndTheNextLevelButtonOnlyWhenItMayBePlayed) {
    const RewardCase& c = GetParam();
    for (size_t i = 0; i < c.stored.size(); ++i) gm->levelData[i].stars = c.stored[i];
    MakeHud(c.level);
    hud->currentStars = c.stars;
    // 12, 7 and 43 all differ, so a value written into the wrong slot would show.
    hud->CarsPass = 12;
    hud->CurrentPenaltyPoints = 7;
    hud->money = 43;
    // Ends at 59.6 s of level time, which rounds to 60 and must read 01:00, not 00:60.
    RunSeconds(59.6 - 1.0 / 60);  // the HUD started one frame in
    hud->OpenRewardPanel();

    EXPECT_EQ(rewardRect->anchoredPosition, (Vec2{0, 40}));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(rewardStars[k]->activeSelf(), c.stars > k) << "star " << k + 1;
    EXPECT_EQ(playButton->activeSelf(), c.next);
    EXPECT_EQ(reward->FindChild("reward_slots/carspass")->GetComponent<Text>()->text, "12");
    EXPECT_EQ(reward->FindChild("reward_slots/penalty")->GetComponent<Text>()->text, "7");
    EXPECT_EQ(reward->FindChild("reward_slots/money")->GetComponent<Text>()->text, "43");
    EXPECT_EQ(reward->FindChild("level")->GetComponent<Text>()->text, "Level " + std::to_string(c.level + 1));
    EXPECT_EQ(reward->FindChild("Time")->GetComponent<Text>()->text, "Time 01:00");
    EXPECT_TRUE(rewardAnim->isPlaying());
}
// Stars needed to open levels 2 and 3: 1 and 4.
INSTANTIATE_TEST_SUITE_P(
    Levels, RewardPanelTest,
    ::testing::Values(RewardCase{0, 2, {2, 0, 0}, true},    // stars 1 and 2; level 2 opens
                      RewardCase{0, 0, {0, 0, 0}, false},   // no star stored for this level
                      RewardCase{1, 1, {1, 1, 0}, false},   // 2 stars in all, level 3 needs 4
                      RewardCase{1, 3, {1, 3, 0}, true},    // 4 stars in all
                      RewardCase{2, 3, {3, 3, 3}, false})); // the last level, even with three stars

TEST_F(IngameInterfaceTest, RewardPanelRightAtTheStartReadsTimeZero) {
    MakeHud();
    hud->OpenRewardPanel();
    // One frame, about 0.017 s, has already run and must round down to nothing.
    EXPECT_EQ(reward->FindChild("Time")->GetComponent<Text>()->text, "Time 00:00");
}

TEST(IngameInterfaceTime, TimeStringRoundsToWholeSecondsAndNeverWrapsMinutes) {
    // Seconds are rounded before they are split into minutes: 59.6 becomes 60 and then 01:00.
    // There is no hours part, so 3725 s gives 62 minutes and 5 seconds.
    const std::pair<float, const char*> cases[] = {
        {75.2f, "01:15"}, {59.6f, "01:00"}, {605.0f, "10:05"}, {3725.0f, "62:05"}, {0.0f, "00:00"},
        {0.5f, "00:00"}, {1.5f, "00:02"},  // halves go to the even second
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(IngameInterface::getTimeString(seconds), text) << seconds;
}

// Time is counted in quarter seconds because 0.25 is exact in binary: 360 steps come to 90 s
// without the drift that thousands of 1/60 steps would add right at the limit.
struct AdCase { int quarterSeconds; bool toMenu; bool stampRenewed; bool adShown; };
class InterstitialTest : public IngameInterfaceTest, public ::testing::WithParamInterface<AdCase> {};

TEST_P(InterstitialTest, ComesNinetySecondsAfterTheLastChanceAndNeverOnTheWayToTheMenu) {
    {
        const AdCase& c = GetParam();
        AdService::Instance().SetMode(AdMode::Simulated);
        Preferences::Instance().SetFloat("video_ads_timer", 0.0f);
        MakeHud();
        for (int i = 1; i < c.quarterSeconds; ++i) world.RunFrame(0.25);  // the first frame was 1/60 s
        // MakeHud already ran one frame of 1/60 s, so this step is shorter by that much and the
        // total is a whole number of quarters.
        world.RunFrame(0.25 - kFrame);
        ASSERT_NEAR(world.time().time(), c.quarterSeconds / 4.0, 1e-6);
        // The ad service is moved on by hand here; the ad has to be loaded before the button is
        // pressed, or none could be shown.
        AdService::Instance().Tick(AdService::kLoadSeconds + 0.1);  // the HUD asked for it at 5 s
        ASSERT_TRUE(hud->interstitial() && hud->interstitial()->IsLoaded());
        world.time().SetTimeScale(0);  // from the pause menu

        if (c.toMenu) hud->GoToMenu();
        else hud->RestartLevel();
        // Leaving from the pause menu has to set time running again, or the next scene would start
        // frozen.
        EXPECT_DOUBLE_EQ(world.time().timeScale(), 1.0);
        // The stamp is the game time of the chance, so 360 quarters store 90. It is renewed on the
        // way to the menu too, although no ad is shown there.
        EXPECT_FLOAT_EQ(Preferences::Instance().GetFloat("video_ads_timer"),
                        c.stampRenewed ? static_cast<float>(c.quarterSeconds) / 4 : 0.0f);
        EXPECT_EQ(AdService::Instance().IsShowing(), c.adShown);
        EXPECT_EQ(CountLogLines("Showing interstitial ad..."), c.adShown ? 1 : 0);
        if (!c.toMenu) {
            EXPECT_EQ(gm->currentScene, "temp_restart");
            EXPECT_FLOAT_EQ(rewardRect->anchoredPosition.x, -1000.0f);
        }
        // The service is one shared instance, so the ad is closed here and the tick lets the
        // closing take effect before the next test.
        if (c.adShown) AdService::Instance().Skip();
        AdService::Instance().Tick(0.1);
    }
}
INSTANTIATE_TEST_SUITE_P(
    Stamps, InterstitialTest,
    ::testing::Values(AdCase{356, false, false, false},  // restart 89 s after the stamp: nothing
                      AdCase{360, false, true, true},    // 90 s: the ad and a new stamp
                      AdCase{360, true, true, false}));  // to the menu: a new stamp, no ad

TEST_F(IngameInterfaceTest, TheSoundGoesOffForTheAdAndComesBackWhenItCloses) {
    MakeHud();
    auto* music = world.CreateObject("Main Camera")->AddComponent<AudioSource>();
    // A stamp of -100 puts the last chance more than 90 s back although the level has barely
    // begun, so the ad is due at once.
    Preferences::Instance().SetFloat("video_ads_timer", -100.0f);
    // Asked for directly, to avoid running the level for 5 s first.
    hud->LoadAd();
    AdService::Instance().Tick(AdService::kLoadSeconds + 0.1);
    // Unlike GoToMenu, the way to the car market does show an ad that is due.
    hud->GoToCarsMarket();
    EXPECT_TRUE(gm->goToCarsMarket);
    EXPECT_FALSE(music->enabled());
    AdService::Instance().Skip();
    // The sound returns when the closing is handled, which takes a tick of the service after Skip.
    AdService::Instance().Tick(0.1);
    EXPECT_TRUE(music->enabled());
}

TEST_F(IngameInterfaceTest, NextLevelButtonMovesOnToTheNextLevel) {
    MakeHud();
    hud->PlayOrMenu();
    EXPECT_EQ(gm->CurrentSelectedMap, 1);
    // The next level reuses the restart route: the index goes from 0 to 1 first, and the scene
    // then starts again with it.
    EXPECT_EQ(gm->currentScene, "temp_restart");
    EXPECT_EQ(CountLogLines("PlayOrMenu()"), 1);
}

TEST_F(IngameInterfaceTest, NextLevelFromTheLastLevelGoesBackToTheMenu) {
    MakeHud();
    // Set after MakeHud, so the HUD started on the first level and PlayOrMenu has to look at the
    // manager's current index. Going on from 2 would give 3, past the end of the three-entry
    // tables.
    gm->CurrentSelectedMap = gm->TotalLevels - 1;
    hud->PlayOrMenu();
    EXPECT_EQ(gm->CurrentSelectedMap, gm->TotalLevels - 1) << "never past the level tables";
    EXPECT_NE(gm->currentScene, "temp_restart");
    EXPECT_EQ(CountLogLines("is the last; back to the menu"), 1);
}

}  // namespace
}  // namespace ct
