// Every control of the level scene, pressed where a player presses it, on every screen where a
// player meets it: the running level, the pause menu, the revive offer, the reward panel with
// and without the next level, and the new-cars notice, with the Escape key beside them. One
// row a press; the table must name every button that the scene holds.
#include <gtest/gtest.h>

#include <string>

#include "game/GameManager.h"
#include "level/IngameInterface.h"
#include "platform/core/GameTime.h"
#include "platform/core/World.h"
#include "platform/services/AdService.h"
#include "platform/storage/Preferences.h"
#include "support/PressTable.h"

namespace ct {
namespace {

using test::GameStart;
using test::PlayedGame;
using test::PressRow;

const std::string kTop = "Canvas/Top_Panel", kReward = "Canvas/reward_panel", kPause = "Canvas/pause_menu";
const std::string kBackdrop = "Canvas/dark_bg", kRevive = "Canvas/Warnings/respawn";
const std::string kNewCars = "Canvas/Warnings/new_cars", kTip = "Canvas/InfoTip";

// A player with every level at three stars (no lessons) and diamonds for a revive.
void Veteran(SaveGameData& save) {
    for (LevelData& level : *save.levelData) level = {3, 0, 20};
    save.player_money = 1000;
    save.player_diamonds = 50;
}
void Poor(SaveGameData& save) {
    Veteran(save);
    save.player_diamonds = 0;
}
// Levels 1 and 2 played: level 3 is the first the player finishes (the new-cars notice).
void UpToLevel3(SaveGameData& save) {
    (*save.levelData)[0] = {3, 0, 15};
    (*save.levelData)[1] = {3, 0, 20};
}

// A level opened from the menu, with the five rewarded revives a player starts with.
GameStart Level(int level, std::function<void(SaveGameData&)> save = Veteran, AdMode ads = AdMode::Off) {
    return GameStart{.scene = "main", .level = level, .save = std::move(save),
                     .prefs = [](Preferences& p) { p.SetInt("revive_ads", 5); }, .ads = ads};
}

IngameInterface& Hud(PlayedGame& g) { return *g.Find("Canvas")->GetComponent<IngameInterface>(); }

void Press(PlayedGame& game, const std::string& path) {
    std::optional<std::string> refusal = game.Press(path);
    ASSERT_FALSE(refusal) << path << ": " << *refusal;
}

// The cars earn the level's penalty limit; after a second and a half the revive is offered.
void ReachTheLimit(PlayedGame& g) {
    Hud(g).AddPenalty(Hud(g).MaxPenaltyPoints);
    g.Frames(110);
}
// The player declines the revive; the reward panel comes two seconds after the level ends.
void EndTheLevel(PlayedGame& g) {
    ReachTheLimit(g);
    Press(g, kRevive + "/close");
    g.Frames(120);
}

float TimeScale(PlayedGame& g) { return static_cast<float>(g.world().time().timeScale()); }

test::PressTable LevelTable() {
    test::PressTable t;
    t.levelScreens = {kTop, kReward, kBackdrop, kPause, kRevive, kNewCars, kTip};
    t.menuScreens = {"Canvas/levels_panel", "Canvas/cars_panel"};
    t.screens = {
        {"running", Level(2), {}, {kTop}},
        {"paused", Level(2), [](PlayedGame& g) { Press(g, kTop + "/pause_button"); }, {kTop, kBackdrop, kPause}},
        {"revive offered", Level(2), ReachTheLimit, {kTop, kRevive}},
        {"revive offered, no diamonds", Level(2, Poor), ReachTheLimit, {kTop, kRevive}},
        {"revive offered, with an ad", Level(2, Veteran, AdMode::Simulated),
         [](PlayedGame& g) {
             g.Frames(120);  // the revive's ad is asked for two seconds into the level and loads in one
             ReachTheLimit(g);
         },
         {kTop, kRevive}},
        {"level ended", Level(2), EndTheLevel, {kTop, kReward}},
        {"last level ended", Level(24), EndTheLevel, {kTop, kReward}},
        {"first level 3 ended", Level(3, UpToLevel3), EndTheLevel, {kTop, kNewCars}},
    };
    const std::string P = kTop + "/", R = kReward + "/";
    auto runsAgain = [](PlayedGame& g, int) { EXPECT_EQ(TimeScale(g), 1.0f); };
    auto sameLevel = [](PlayedGame& g, int) { EXPECT_EQ(g.gm().CurrentSelectedMap, 1); };
    auto levelEnded = [](PlayedGame& g, int) {
        g.Frames(120);
        EXPECT_EQ(g.Showing({kReward}).size(), 1u) << "the reward panel follows";
    };
    t.rows = {
        // A running level.
        {"running", P + "pause_button", {kTop, kBackdrop, kPause}, {},
         [](PlayedGame& g, int) { EXPECT_EQ(TimeScale(g), 0.0f); }},
        {"running", "key:Escape", {kTop, kBackdrop, kPause}, {}, [](PlayedGame& g, int) { EXPECT_EQ(TimeScale(g), 0.0f); }},
        {"running", "Canvas/InfoTip/close", {}, {}, {},
         "no control of the level opens the tip panel (the menu's cards do, with these texts)", "inactive"},

        // The pause menu.
        {"paused", kPause + "/resume", {kTop}, {}, runsAgain},
        {"paused", "key:Escape", {kTop}, {}, runsAgain},
        {"paused", kPause + "/restart", {kTop}, "main", sameLevel},
        {"paused", kPause + "/menu", {"Canvas/levels_panel"}, "menu"},
        {"paused", P + "pause_button", {}, {}, {}, "the backdrop covers the level while it is paused",
         "covered by Canvas/dark_bg"},

        // The revive offer.
        {"revive offered", kRevive + "/panel/button_diamonds", {kTop}, {},
         [](PlayedGame& g, int) {
             g.Frames(30);  // the level goes on a second after the answer
             EXPECT_EQ(g.gm().player_diamonds, 50 - 5);
             EXPECT_EQ(Hud(g).CurrentPenaltyPoints, Hud(g).MaxPenaltyPoints - 10) << "ten points of room again";
         }},
        {"revive offered", kRevive + "/close", {kTop}, {}, levelEnded},
        {"revive offered", "key:Escape", {kTop}, {}, levelEnded},
        {"revive offered", kRevive + "/panel/button_ad", {}, {}, {},
         "without an ad loaded (ads are off here) the offer is switched off", "not interactable"},
        {"revive offered", P + "pause_button", {}, {}, {}, "the revive offer covers the level",
         "covered by Canvas/Warnings/respawn"},
        {"revive offered, no diamonds", kRevive + "/panel/button_diamonds", {}, {}, {},
         "a revive costs 5 diamonds", "not interactable"},
        // The clock stops for the ad, so the offer is still shrinking away under it.
        {"revive offered, with an ad", kRevive + "/panel/button_ad", {kTop, kRevive}, {},
         [](PlayedGame& g, int) {
             EXPECT_TRUE(AdService::Instance().IsShowing()) << "the rewarded ad plays";
             g.Frames(60 * 11);
             EXPECT_FALSE(AdService::Instance().IsShowing());
             g.Frames(120);
             EXPECT_EQ(Hud(g).CurrentPenaltyPoints, Hud(g).MaxPenaltyPoints - 10) << "watched to its end: revived";
             EXPECT_EQ(Preferences::Instance().GetInt("revive_ads"), 4);
         }},

        // The reward panel.
        {"level ended", R + "menu", {"Canvas/levels_panel"}, "menu"},
        {"level ended", "key:Escape", {"Canvas/levels_panel"}, "menu"},
        {"level ended", R + "restart", {kTop}, "main", sameLevel},
        {"level ended", R + "car_market", {"Canvas/cars_panel"}, "menu"},
        {"level ended", R + "btn_round_play", {kTop}, "main",
         [](PlayedGame& g, int) { EXPECT_EQ(g.gm().CurrentSelectedMap, 2) << "the next level"; }},
        {"level ended", P + "pause_button", {}, {}, {}, "the level has ended: nothing is left to pause",
         "not interactable"},
        {"last level ended", R + "btn_round_play", {}, {}, {}, "the last level has no next level", "inactive"},

        // The notice of the new cars, shown once after level 3.
        {"first level 3 ended", kNewCars + "/panel/button_market", {"Canvas/cars_panel"}, "menu"},
        {"first level 3 ended", kNewCars + "/close", {kTop, kReward}},
        {"first level 3 ended", "key:Escape", {kTop, kReward}},
    };
    return t;
}

const test::PressTable& Table() {
    static const test::PressTable table = LevelTable();
    return table;
}

// One test a part of the level, so that the parts run side by side.
TEST(LevelPressTable, RunningAndPaused) { Table().Run(Table().ScreensStartingWith({"running", "paused"})); }
TEST(LevelPressTable, ReviveOffer) { Table().Run(Table().ScreensStartingWith({"revive"})); }
TEST(LevelPressTable, EndOfTheLevel) { Table().Run(Table().ScreensStartingWith({"level ended", "last level", "first level"})); }

TEST(LevelPressTable, EveryScreenIsInAPart) {
    EXPECT_EQ(Table().ScreensStartingWith({"running", "paused", "revive", "level ended", "last level", "first level"}).size(),
              Table().screens.size());
}

TEST(LevelPressTableCoverage, EveryButtonOfTheLevelIsInTheTable) {
    PlayedGame game(Level(2));
    Table().ExpectEveryControlListed(game);
}

}  // namespace
}  // namespace ct
