// A full-screen ad between two levels, as the player meets it: "restart" (or "next") with the
// interstitial due shows the ad while the new level loads; the level stands still under it,
// with its clock and its traffic, and starts when the ad closes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/GameManager.h"
#include "level/IngameInterface.h"
#include "platform/core/EventLog.h"
#include "platform/core/GameTime.h"
#include "platform/core/World.h"
#include "platform/services/AdService.h"
#include "platform/storage/Preferences.h"
#include "support/PlayedGame.h"

namespace ct {
namespace {

using test::GameStart;
using test::PlayedGame;

// A player who has played every level (no lessons), for whom the interstitial is due: the last
// chance was long ago.
GameStart DueForAnAd(int level) {
    return GameStart{.scene = "main",
                     .level = level,
                     .save = [](SaveGameData& s) {
                         for (LevelData& l : *s.levelData) l = {3, 0, 20};
                     },
                     .ads = AdMode::Simulated,
                     // The start of the game stamps the chance at 0; this player's came long before.
                     .beforeFirstFrame = [](PlayedGame&) { Preferences::Instance().SetFloat("video_ads_timer", -1000); }};
}

size_t Spawned() { return EventLog::CapturedOfType("car_spawned").size(); }

// `reach` brings up the button; the HUD asks for its interstitial 5 s into the level and it
// loads a second later.
void ExpectTheLevelWaitsForTheAd(PlayedGame& g, const std::function<void(PlayedGame&)>& reach,
                                 const std::string& button, int expectedLevel) {
    g.Frames(7 * 60);
    reach(g);
    const int loads = g.sceneLoads();
    ASSERT_EQ(g.Press(button), std::nullopt);
    ASSERT_TRUE(AdService::Instance().IsShowing()) << "the interstitial came";
    ASSERT_GT(g.sceneLoads(), loads) << "the new level is there, under the ad";
    EXPECT_EQ(g.gm().CurrentSelectedMap, expectedLevel);

    const double clock = g.world().time().time();
    const size_t cars = Spawned();
    int frames = 0;
    for (; AdService::Instance().IsShowing() && frames < 10 * 60; ++frames) {
        ASSERT_EQ(g.world().time().time(), clock) << "the level's clock stands still under the ad";
        ASSERT_EQ(Spawned(), cars) << "no car comes while the player cannot see the level";
        g.Frames(1);
    }
    EXPECT_GT(frames, 3 * 60) << "the ad runs its countdown (five seconds in all)";
    g.Frames(10 * 60);
    EXPECT_GT(g.world().time().time(), clock + 9) << "the level runs once the ad has closed";
    EXPECT_GT(Spawned(), cars);
}

TEST(AdsOverALevel, RestartWithTheInterstitialStartsTheLevelWhenTheAdCloses) {
    PlayedGame g(DueForAnAd(2));
    ExpectTheLevelWaitsForTheAd(
        g, [](PlayedGame& game) { ASSERT_EQ(game.Press("Canvas/Top_Panel/pause_button"), std::nullopt); },
        "Canvas/pause_menu/restart", 1);
}

TEST(AdsOverALevel, NextLevelWithTheInterstitialStartsItWhenTheAdCloses) {
    PlayedGame g(DueForAnAd(2));
    ExpectTheLevelWaitsForTheAd(
        g,
        [](PlayedGame& game) {
            // The level fails, the player declines the revive, the reward panel comes.
            auto* hud = game.Find("Canvas")->GetComponent<IngameInterface>();
            hud->AddPenalty(hud->MaxPenaltyPoints);
            game.Frames(110);
            ASSERT_EQ(game.Press("Canvas/Warnings/respawn/close"), std::nullopt);
            game.Frames(150);
        },
        "Canvas/reward_panel/btn_round_play", 2);
}

}  // namespace
}  // namespace ct
