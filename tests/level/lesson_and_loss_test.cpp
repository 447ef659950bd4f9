// The first lesson as a slow new player meets it, on the real level 1: the car the lesson holds
// is never late, however long the player reads; and when a level fails with a hint open, the
// hint goes and the revive offer can be pressed where it shows.
#include <gtest/gtest.h>

#include <string>

#include "level/IngameInterface.h"
#include "level/WarningAnimation.h"
#include "platform/core/EventLog.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"
#include "support/PlayedGame.h"

namespace ct {
namespace {

using test::GameStart;
using test::PlayedGame;

const std::string kHint1 = "Canvas/Warnings/accident1", kHint2 = "Canvas/Warnings/accident2";
const std::string kRevive = "Canvas/Warnings/respawn";

// A first start on level 1, brought to the lesson's second hint: the first car stands, and the
// player is to tap it to drive on.
void ReachTheSecondHint(PlayedGame& g) {
    for (int frame = 0; frame < 60 * 30 && g.Showing({kHint1}).empty(); ++frame) g.Frames(1);
    ASSERT_EQ(g.Showing({kHint1}).size(), 1u) << "the first hint opens";
    Input::InjectTap(Canvas::CanvasToScreen({360, 300}));  // anywhere
    g.Frames(4 * 60);
    ASSERT_EQ(g.Showing({kHint2}).size(), 1u) << "the second hint asks for a tap on the car";
}

int TimePenalties() {
    int n = 0;
    for (const Json& e : EventLog::CapturedOfType("penalty")) n += e["code"] == "time";
    return n;
}

TEST(LessonAndLoss, TheCarsTheLessonHoldsRunUpNoWaitingTime) {
    PlayedGame g(GameStart{.scene = "main", .level = 1});
    ReachTheSecondHint(g);
    // Four minutes of reading: level 1 allows 30 s a car, then charges 3 points every 15 s,
    // which would have ended the level in two.
    g.Frames(240 * 60);
    EXPECT_EQ(TimePenalties(), 0);
    EXPECT_TRUE(EventLog::CapturedOfType("max_penalty").empty());
    EXPECT_EQ(g.Showing({kHint2}).size(), 1u) << "the lesson still waits for the player";
}

TEST(LessonAndLoss, AFailedLevelClosesTheHintAndTheReviveOfferDrawsOverHints) {
    PlayedGame g(GameStart{.scene = "main", .level = 1});
    ReachTheSecondHint(g);
    IngameInterface& hud = *g.Find("Canvas")->GetComponent<IngameInterface>();
    hud.AddPenalty(hud.MaxPenaltyPoints);
    g.Frames(110);
    EXPECT_TRUE(g.Showing({kHint1, kHint2}).empty()) << "the hint closed when the level failed";
    ASSERT_EQ(g.Showing({kRevive}).size(), 1u);
    EXPECT_EQ(UiSystem::PressRefusal(g.world(), *g.Find(kRevive + "/close")), std::nullopt);

    // Should a hint come up now, the offer still draws over it and takes the press.
    g.Find(kHint1)->GetComponent<WarningAnimation>()->Open();
    g.Frames(20);
    ASSERT_EQ(g.Showing({kHint1}).size(), 1u);
    EXPECT_EQ(UiSystem::PressRefusal(g.world(), *g.Find(kRevive + "/close")), std::nullopt);
    EXPECT_EQ(g.Press(kRevive + "/close"), std::nullopt);
    g.Frames(150);
    EXPECT_EQ(g.Showing({"Canvas/reward_panel"}).size(), 1u) << "declined: the level's result";
    EXPECT_EQ(UiSystem::PressRefusal(g.world(), *g.Find("Canvas/reward_panel/menu")), std::nullopt)
        << "the reward panel draws over hints too";
}

}  // namespace
}  // namespace ct
