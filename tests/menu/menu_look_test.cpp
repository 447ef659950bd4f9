// What a player sees in the menu, laid out as the renderer lays it: numbers and labels on one
// line, the daily calendar's heading clear of its tiles and the day on offer marked, the shade
// behind the cards fading out before the logo and the shop buttons, lock messages clear of
// their locks and naming what opens them.
#include <gtest/gtest.h>

#include <string>

#include "game/GameManager.h"
#include "menu/DailyRewards.h"
#include "platform/core/Rect.h"
#include "platform/core/World.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/UIGraphic.h"
#include "support/PlayedGame.h"

namespace ct {
namespace {

using test::GameStart;
using test::PlayedGame;

const std::string kMain = "Canvas/levels_panel/";

bool Overlap(const Rect& a, const Rect& b) { return !Rect::Intersect(a, b).IsEmpty(); }

// The box a text's lines take inside its element (centred, as the cards' texts are).
Rect TextBox(PlayedGame& g, const std::string& path) {
    const Rect box = g.CanvasRectOf(path);
    const float h = g.TextHeight(path);
    return {box.x, box.y + (box.h - h) / 2, box.w, h};
}

void Press(PlayedGame& g, const std::string& path) {
    std::optional<std::string> refusal = g.Press(path);
    ASSERT_FALSE(refusal) << path << ": " << *refusal;
}

TEST(MenuLook, TheWalletShowsTheSavedMoneyOnOneLine) {
    PlayedGame g(GameStart{.save = [](SaveGameData& s) {
        s.player_money = 123456;
        s.player_diamonds = 99999;
    }});
    for (const char* pill : {"coins_pill/coins", "diamonds_pill/diamonds"}) {
        const std::string path = kMain + "top_bar/wallet/" + pill;
        EXPECT_EQ(g.TextLines(path), 1) << path << ": " << g.TextOf(path);
    }
    EXPECT_EQ(g.TextOf(kMain + "top_bar/wallet/coins_pill/coins"), "123,456");
    EXPECT_EQ(g.TextOf(kMain + "top_bar/wallet/diamonds_pill/diamonds"), "99,999");
}

TEST(MenuLook, TheDailyCalendarMarksTheDayOnOfferUnderAHeadingClearOfItsTiles) {
    constexpr int64_t kNow = 3'900'000'000;
    PlayedGame g(GameStart{.save = [](SaveGameData&) {},
                           .prefs = [](Preferences& p) {
                               p.SetInt(DailyRewards::kCurrentDayKey, 3);
                               p.SetString(DailyRewards::kLastCheckKey, std::to_string(kNow - 30 * 3600));
                           },
                           .beforeFirstFrame = [](PlayedGame& game) {
                               game.Find("Canvas/daily_rewards")->GetComponent<DailyRewards>()->timeSource = [] {
                                   return double(kNow);
                               };
                           }});
    const std::string panel = "Canvas/daily_rewards/panel/";
    ASSERT_EQ(g.Showing({"Canvas/daily_rewards"}).size(), 1u) << "day 4 is on offer";
    EXPECT_EQ(g.TextOf(panel + "day_text"), "DAY 4");
    const Rect heading = TextBox(g, panel + "day_text");
    EXPECT_FALSE(Overlap(heading, g.CanvasRectOf(panel + "gift")));
    for (int day = 1; day <= 6; ++day) {
        const std::string tile = panel + "day" + std::to_string(day);
        SCOPED_TRACE(tile);
        EXPECT_FALSE(Overlap(heading, g.CanvasRectOf(tile))) << "the heading is drawn under the tiles";
        EXPECT_EQ(g.Showing({tile + "/today"}).size(), day == 4 ? 1u : 0u);
        EXPECT_EQ(g.Showing({tile + "/check"}).size(), day < 4 ? 1u : 0u);
    }
}

TEST(MenuLook, RatingButtonsKeepTheirLabelsOnOneLine) {
    PlayedGame g(GameStart{.save = [](SaveGameData&) {}, .prefs = [](Preferences& p) { p.SetInt("rate_game", 1); }});
    for (const char* label : {"rate_1/window/yes/label", "rate_1/window/no/label"})
        EXPECT_EQ(g.TextLines(std::string("Canvas/popups/") + label), 1) << label;
    Press(g, "Canvas/popups/rate_1/window/yes");
    for (const char* label : {"rate_2/window/rate/label", "rate_2/window/later/label"})
        EXPECT_EQ(g.TextLines(std::string("Canvas/popups/") + label), 1) << label;
}

TEST(MenuLook, TheShadeBehindTheCardsFadesOutClearOfTheLogoAndTheShopButtons) {
    PlayedGame g(GameStart{});
    const Rect shade = g.CanvasRectOf(kMain + "shade");
    EXPECT_EQ(g.Find(kMain + "shade")->GetComponent<Image>()->sprite.Name(), "shade_band") << "soft top and bottom";
    for (const char* other : {"logo", "upgrades_button", "cars_button", "money_button", "top_bar"})
        EXPECT_FALSE(Overlap(shade, g.CanvasRectOf(kMain + other))) << other;
}

// A newcomer's cards are locked for want of stars; a player with three stars from level 1
// meets the longest message on level 3 (the level before it has none).
TEST(MenuLook, ALockMessageKeepsClearOfItsLock) {
    for (int firstLevelStars : {0, 3}) {
        PlayedGame g(GameStart{.save = [firstLevelStars](SaveGameData& s) { (*s.levelData)[0].stars = firstLevelStars; }});
        for (int level = 2; level <= 8; ++level) {
            const std::string card = kMain + "panel/mask/levels/level" + std::to_string(level) + "/";
            SCOPED_TRACE(card + g.TextOf(card + "message"));
            EXPECT_FALSE(Overlap(TextBox(g, card + "message"), g.CanvasRectOf(card + "locked")));
            EXPECT_LE(g.TextLines(card + "message"), 3);
        }
    }
}

TEST(MenuLook, ALockedUpgradeNamesTheUpgradeToBuyFirst) {
    PlayedGame g(GameStart{.save = [](SaveGameData& s) { s.player_upgrades->push_back("penalty_1"); }});
    Press(g, kMain + "upgrades_button");
    const std::string content = "Canvas/upgrade_panel/panel/Scroll View/Viewport/Content/";
    // Entry 2 is the third penalty grade (needs the second); 20, the revival, needs the first
    // auto-brake. A grade's numeral never goes to a line of its own.
    EXPECT_EQ(g.TextOf(content + "2/locked/label"), "Locked: first buy Penalty room\u00a0II.");
    EXPECT_EQ(g.TextOf(content + "20/locked/label"), "Locked: first buy Auto-brake\u00a0I.");
    for (const char* entry : {"2", "20"}) EXPECT_LE(g.TextLines(content + entry + "/locked/label"), 3) << entry;
}

}  // namespace
}  // namespace ct
