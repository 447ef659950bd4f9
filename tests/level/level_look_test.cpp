// What a player sees at the end of a level: the reward panel's buttons stand in a row centred
// under the result, three of them when there is no next level, four when there is.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/GameManager.h"
#include "platform/core/Rect.h"
#include "support/PlayedGame.h"

namespace ct {
namespace {

using test::GameStart;
using test::PlayedGame;

TEST(LevelLook, TheRewardPanelsButtonsStandCentredWithOrWithoutTheNextLevel) {
    constexpr int kLastLevel = 24;
    for (int level : {2, kLastLevel}) {
        SCOPED_TRACE("level " + std::to_string(level));
        PlayedGame g(GameStart{.scene = "main", .level = level, .save = [](SaveGameData& s) {
                                   for (LevelData& l : *s.levelData) l = {3, 0, 20};
                               }});
        g.gm().EndGame();
        g.Frames(180);  // the result comes two seconds after the end, once the panel has woken
        const std::string panel = "Canvas/reward_panel";
        ASSERT_EQ(g.Showing({panel}).size(), 1u);
        const std::vector<std::string> shown =
            g.Showing({panel + "/menu", panel + "/restart", panel + "/car_market", panel + "/btn_round_play"});
        ASSERT_EQ(shown.size(), level == kLastLevel ? 3u : 4u) << "no next level after the last";
        const Rect whole = g.CanvasRectOf(panel);
        std::vector<float> centres;
        for (const std::string& b : shown) centres.push_back(g.CanvasRectOf(b).Center().x - whole.Center().x);
        EXPECT_NEAR(centres.front() + centres.back(), 0, 0.5) << "centred under the panel";
        for (size_t i = 2; i < centres.size(); ++i)
            EXPECT_NEAR(centres[i] - centres[i - 1], centres[1] - centres[0], 0.5) << "evenly spaced";
    }
}

}  // namespace
}  // namespace ct
