// The end of a level and the scene-change handler, on a small level scene: the HUD on
// "Canvas" with the reward panel and the new-cars notice, and the game manager kept across.
#include <gtest/gtest.h>

#include "GameManagerFixture.h"
#include "level/IngameInterface.h"
#include "level/WarningAnimation.h"
#include "menu/LevelSelecter.h"
#include "menu/MenuNavigator.h"
#include "platform/core/EventLog.h"
#include "platform/core/Random.h"
#include "platform/engine/PlatformComponents.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/RectTransform.h"

namespace ct {
namespace {

// Runs GameManager's end of a level and its scene-change handler inside a live World. EnterLevel
// picks the level, loads this small scene and makes currentScene differ from actualScene, so that
// the next frame runs the handler and the HUD's start. Tests then put the result into the HUD's
// counters, call EndGame and read the outcome from the manager, the HUD, Preferences, the captured
// events and the save. The manager outlives each scene, so tests that loop over levels reset its
// records and money themselves.
const char* kLevelScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "IngameInterface"}],
   "children": [
     {"name": "reward_panel", "components": [{"type": "RectTransform", "anchoredPosition": [-1000, 40]}]},
     {"name": "Warnings", "children": [
       {"name": "new_cars", "active": false, "components": [{"type": "RectTransform"}, {"type": "WarningAnimation"}]}]}]}]})";

// The tests' numbers rest on the limits set here: 15 levels, 20 cars for three stars, 20 penalty
// points, and star thresholds of 0, so that stars needed never close a level.
class SceneFlowTest : public test::GameManagerFixture {
protected:
    void SetUp() override {
        GameManagerFixture::SetUp();
        // The scene JSON names its components by type, so these registrations have to come before
        // the first load.
        RegisterPlatformComponents();
        IngameInterface::Register();
        WarningAnimation::Register();
        EventLog::StartCapture();
        gm = MakeManager();
        gm->TotalLevels = 15;
        gm->maxPenaltyPoints = 20;
        gm->starsNeededToPlayLevel.assign(15, 0);
        gm->carsNeededToPassFor3Stars.assign(15, 20);
        gm->maxCarTime.assign(15, 25.0f);
        gm->levelData.assign(15, LevelData{});
    }
    void TearDown() override {
        EventLog::Close();
        GameManagerFixture::TearDown();
    }

    // Loads the level scene and lets the handler and the HUD's start run.
    IngameInterface* EnterLevel(int index) {
        // Set before the scene starts, because the HUD takes its limits from the selected level.
        gm->CurrentSelectedMap = index;
        SceneManager::Of(world).LoadSceneFromJson("main", Json::parse(kLevelScene));
        gm->currentScene = "menu";  // arriving from the menu
        gm->actualScene = "main";
        Frames(1);
        // This pointer belongs to the scene just loaded. The next EnterLevel builds another HUD,
        // so it must be fetched again then.
        return world.Find("Canvas")->GetComponent<IngameInterface>();
    }
    void Frames(int n) {
        for (int k = 0; k < n; ++k) world.RunFrame(1.0 / 60.0);
    }
    float RewardPanelX() { return world.Find("Canvas/reward_panel")->GetComponent<RectTransform>()->anchoredPosition.x; }
    GameObject* Notice() { return world.Find("Canvas/Warnings")->FindChild("new_cars"); }

    GameManager* gm = nullptr;
};

TEST_F(SceneFlowTest, CoinsRecordAndLevelEndEventFollowTheResult) {
    // `stored` is the level's record before the run and `after` the one expected behind it;
    // `level` is zero-based, while `what` counts from 1. Coins are cut down to whole numbers, not
    // rounded: 2.5 pays 2, 3.75 pays 3 and 7.7 pays 7. In the second row no car or star is new, so
    // only the cars count: 20 of 20 give 10 percent, and 50 * 10 / 100 = 5.
    struct Case {
        const char* what;
        int level;
        LevelData stored;
        int stars, cars, penalty, bonus;
        int coins;
        LevelData after;
    } cases[] = {
        {"first end of level 1, three stars", 0, {0, 0, 0}, 3, 20, 0, 0, 50, {3, 0, 20}},
        {"the same again pays the cars only", 0, {3, 0, 20}, 3, 20, 0, 0, 5, {3, 0, 20}},
        {"car bonus is added", 0, {0, 0, 0}, 3, 20, 0, 7, 57, {3, 0, 20}},
        {"poor result, level 1: 5 % of 50", 0, {0, 0, 0}, 0, 0, 20, 0, 2, {0, 0, 0}},
        {"poor result, level 2: 5 % of 70", 1, {0, 0, 0}, 0, 0, 20, 0, 3, {0, 0, 0}},
        // G = 3 -> 4.5, C -> 8.5, P -> 2: S = 11, 70 * 11 / 100 = 7.7
        {"more cars, same stars: new record, extra cars pay", 1, {2, 4, 14}, 2, 17, 2, 0, 7, {2, 2, 17}},
        // S = 15 * 10 / 20 = 7.5 -> 3.75
        {"as many cars as the record keeps it", 0, {3, 5, 15}, 1, 15, 0, 0, 3, {3, 5, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gm->levelData[static_cast<size_t>(c.level)] = c.stored;
        gm->player_money = 100;
        IngameInterface* hud = EnterLevel(c.level);
        hud->currentStars = c.stars;
        hud->CarsPass = c.cars;
        hud->CurrentPenaltyPoints = c.penalty;
        hud->bonus_money_from_cars = c.bonus;
        // Started again after the arrival, so that the single level_end event counted below is
        // this round's own.
        EventLog::StartCapture();
        gm->EndGame();

        EXPECT_EQ(hud->money, c.coins);
        EXPECT_EQ(gm->player_money, 100 + c.coins);
        const LevelData& r = gm->levelData[static_cast<size_t>(c.level)];
        EXPECT_EQ(r.stars, c.after.stars);
        EXPECT_EQ(r.penalty, c.after.penalty);
        EXPECT_EQ(r.carsPass, c.after.carsPass);
        auto ends = EventLog::CapturedOfType("level_end");
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0]["level"], c.level + 1);
        EXPECT_EQ(ends[0]["coins"], c.coins);
        // The car count alone decides a record, and it must be strictly higher. With 15 stored and
        // 15 passed the old record stays whole, stars and penalty included; with 17 against 14 the
        // new penalty of 2 replaces the 4.
        EXPECT_EQ(ends[0]["record"], c.stored.carsPass < c.cars);
        EXPECT_EQ(ends[0]["maxPenalty"], 20);
        // The save holds the paid coins at once.
        SaveFile::ReadResult saved = SaveFile::Read(SavePath());
        ASSERT_EQ(saved.status, SaveFile::Status::Loaded);
        EXPECT_EQ(saved.data.player_money, 100 + c.coins);
    }
}

TEST_F(SceneFlowTest, DoubleCoinsFollowTheDrawAndTheHighestGrade) {
    gm->player_upgrades = {"double_money_1", "double_money_3"};  // 60 %, not 20 %
    int doubledRuns = 0, plainRuns = 0;
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        // A blank record each round keeps the base pay at 50; with the last round's record in
        // place the run would pay just 5.
        gm->levelData[0] = {};
        gm->player_money = 0;
        IngameInterface* hud = EnterLevel(0);
        hud->currentStars = 3;
        hud->CarsPass = 20;
        // Seeded after EnterLevel, so that nothing drawn during the arrival frame shifts the
        // sequence.
        Random::Seed(seed);
        // A copy, so predicting the draw does not use it up. The prediction holds as long as
        // EndGame's first draw from the shared generator is the one for double money; a new draw
        // placed ahead of it would break this test.
        RandomGenerator predicted = Random::Generator();
        const bool expectDoubled = predicted.Percent(60);
        gm->EndGame();
        EXPECT_EQ(gm->player_money, expectDoubled ? 100 : 50) << "seed " << seed;
        (expectDoubled ? doubledRuns : plainRuns)++;
    }
    // Guards the test itself: if the 24 seeds all fell on one side, the other outcome would go
    // unchecked.
    EXPECT_GT(doubledRuns, 0);
    EXPECT_GT(plainRuns, 0);
    EXPECT_EQ(CountLogLines("DOUBLE MONEY!"), doubledRuns);
}

TEST_F(SceneFlowTest, LevelThreeShowsTheNewCarsNoticeOnceThenTheRewardPanel) {
    IngameInterface* hud = EnterLevel(2);
    gm->EndGame();
    // 110 frames are about 1.83 s; the 20 that follow bring it to about 2.17 s, just past the
    // wait.
    Frames(110);  // under 2 s: nothing yet
    EXPECT_FALSE(Notice()->activeSelf());
    Frames(20);
    EXPECT_TRUE(Notice()->activeSelf());
    EXPECT_FLOAT_EQ(RewardPanelX(), -1000);
    // This stored mark is what suppresses the notice the second time. The key counts levels from
    // 0, so level three is "level2".
    EXPECT_EQ(Preferences::Instance().GetInt("level2_newcars_notice"), 1);
    (void)hud;

    EnterLevel(2);  // the level again, from a fresh scene
    gm->EndGame();
    Frames(130);
    EXPECT_FALSE(Notice()->activeSelf());
    // With no notice to show, the panel has moved in from -1000 by the same moment.
    EXPECT_FLOAT_EQ(RewardPanelX(), 0);
}

TEST_F(SceneFlowTest, EndGameTwiceRunsOnceAndRestartGivesTheReviveBack) {
    IngameInterface* hud = EnterLevel(0);
    hud->CarsPass = 20;
    hud->currentStars = 3;
    gm->canPlayerRevive = false;  // used up in this level
    gm->EndGame();
    gm->EndGame();
    // A second run would have paid again on top of the 50.
    EXPECT_EQ(gm->player_money, 50);
    EXPECT_EQ(CountLogLines("EndGame..."), 1);
    EXPECT_EQ(EventLog::CapturedOfType("level_end").size(), 1u);

    // The restart button: the handler runs on the old level at the next frame step.
    gm->currentScene = "temp_restart";
    Frames(1);
    EXPECT_TRUE(gm->canPlayerRevive);
    // The handler has to clear this flag, since while it is set a further EndGame does nothing.
    EXPECT_FALSE(gm->isEndingGame);
    gm->EndGame();
    EXPECT_EQ(EventLog::CapturedOfType("level_end").size(), 2u) << "a restarted level can end again";
}

TEST_F(SceneFlowTest, RatingAndFinalMessageAreRaisedOnlyWhenDue) {
    // The before and after columns are values in Preferences: 1 means the message is due, a rating
    // of 2 that the player has rated, and a final message of -1 that it was shown. Each run passes
    // one car, so `storedCars` of 0 makes it the first time the level counts any.
    struct Case {
        int level, storedCars, rateBefore, finalBefore;
        int rateAfter, finalAfter;
    } cases[] = {
        {4, 0, 0, 0, 1, 0},     // level 5, first time it counts a car
        {14, 0, 0, 0, 1, 1},    // level 15, also the last level
        {4, 3, 0, 0, 0, 0},     // level 5 already had cars
        {5, 0, 0, 0, 0, 0},     // not a rating level
        {4, 0, 2, 0, 2, 0},     // already rated: never asked again
        {14, 5, 0, -1, 0, -1},  // final message already shown
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level index " << c.level << ", stored cars " << c.storedCars);
        gm->levelData.assign(15, LevelData{});
        gm->levelData[static_cast<size_t>(c.level)].carsPass = c.storedCars;
        Preferences::Instance().SetInt("rate_game", c.rateBefore);
        Preferences::Instance().SetInt("show_final_message", c.finalBefore);
        EnterLevel(c.level)->CarsPass = 1;
        gm->EndGame();
        EXPECT_EQ(Preferences::Instance().GetInt("rate_game"), c.rateAfter);
        EXPECT_EQ(Preferences::Instance().GetInt("show_final_message"), c.finalAfter);
    }
}

TEST_F(SceneFlowTest, LevelArrivalHandsTheHudItsLimitsAndTheRevivalProtection) {
    gm->carsNeededToPassFor3Stars[1] = 26;
    gm->player_upgrades = {"penalty_1", "penalty_3", "revival"};
    // Left over from the level before; the arrival has to clear it, or the new level could never
    // end.
    gm->isEndingGame = true;
    // The protection was prepared during the previous level. The handler turns this flag into
    // isRevivalUpgradeEnabled and clears it, so it serves one arrival.
    gm->isRevivalUpgradeInTransition = true;
    IngameInterface* hud = EnterLevel(1);
    EXPECT_EQ(hud->CarsNeededFor3Stars, 26);
    // The base limit of 20 plus 20 for penalty_3; penalty_1 adds nothing on top.
    EXPECT_EQ(hud->MaxPenaltyPoints, 40) << "only the highest grade counts";
    EXPECT_FALSE(gm->isEndingGame);
    EXPECT_TRUE(gm->isRevivalUpgradeEnabled);
    EXPECT_FALSE(gm->isRevivalUpgradeInTransition);
    EXPECT_EQ(CountLogLines("Scene changed to main!"), 1);
}

TEST_F(SceneFlowTest, ChangeSceneToTheMenuLocksLevelsAndOpensTheCarMarketWhenAsked) {
    LevelSelecter::Register();
    MenuNavigator::Register();
    const char* menu = R"({"objects": [
      {"name": "Main Camera", "components": [{"type": "MenuNavigator", "MainMenu": "/Canvas/main", "CarMarketMenu": "/Canvas/cars"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "main", "components": [{"type": "RectTransform"}]},
        {"name": "cars", "components": [{"type": "RectTransform", "anchoredPosition": [5000, 12]}]},
        {"name": "levels_panel", "components": [{"type": "LevelSelecter"}]}]}]})";
    test::TempAssets assets;
    assets.Write("scenes/menu.json", menu);
    gm->goToCarsMarket = true;
    gm->ChangeScene("menu");
    EXPECT_EQ(gm->actualScene, "gameload") << "nothing changes before the load is done";
    // The load finishes over the following frames, and the handler runs after it; five frames
    // leave room for both.
    Frames(5);
    EXPECT_EQ(gm->actualScene, "menu");
    EXPECT_EQ(SceneManager::Of(world).activeSceneName(), "menu");
    EXPECT_TRUE(world.Find("Canvas/levels_panel")->GetComponent<LevelSelecter>()->levelsLocked);
    auto* cars = world.Find("Canvas/cars")->GetComponent<RectTransform>();
    // Opening the market slides the panel from 5000 to 0 and leaves its height of 12 alone.
    EXPECT_FLOAT_EQ(cars->anchoredPosition.x, 0);
    EXPECT_FLOAT_EQ(cars->anchoredPosition.y, 12);
    // The request is used up, otherwise the next visit to the menu would open the market again.
    EXPECT_FALSE(gm->goToCarsMarket);
    EXPECT_EQ(CountLogLines("Scene changed to menu!"), 1);
}

}  // namespace
}  // namespace ct
