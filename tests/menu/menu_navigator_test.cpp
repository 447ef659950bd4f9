// The menu's panels: one on screen at x = 0, the others away at x = 5000, heights untouched.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "menu/MenuNavigator.h"
#include "platform/core/World.h"
#include "platform/engine/PlatformComponents.h"
#include "platform/ui/RectTransform.h"

namespace ct::test {
namespace {

// Builds a small world of five bare panels and one navigator, calls the navigator's moves directly
// and reads the panels' anchored positions back. SetUp ends with one frame, so each test begins
// with the main panel already in place. Panel pointers and authored heights sit in two maps under
// the panel's name, and OnScreen compares every live position with them, so each call of it also
// checks that no move has touched a height.
class MenuNavigatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUiComponents();
        MenuNavigator::Register();
        // Authored somewhere odd on purpose: each panel has its own height and x.
        const std::map<std::string, float> heights = {{"main", 11}, {"upgrades", 22}, {"shop", 33}, {"market", 44}, {"rewards", 55}};
        for (const auto& [name, y] : heights) {
            GameObject* o = world.CreateObject(name);
            o->AddComponent<RectTransform>()->SetAnchoredPosition({-7, y});
            y_[name] = y;
            panels_[name] = o;
        }
        // The market alone starts asleep; the second test needs this to see the first visit wake
        // it.
        panels_["market"]->SetActive(false);
        nav = world.CreateObject("Main Camera")->AddComponent<MenuNavigator>();
        nav->MainMenu = Obj("main");
        nav->UpgradesMenu = Obj("upgrades");
        nav->ShopMenu = Obj("shop");
        nav->CarMarketMenu = Obj("market");
        nav->DailyRewardsMenu = Obj("rewards");
        // The panels stand at x = -7 until this frame, a place OnScreen rejects. The navigator has
        // to set them in order by itself, as no move has been called yet.
        world.RunFrame(1.0 / 60);
    }
    GameObject* Obj(const std::string& name) { return panels_[name]; }
    // Which panels are at x = 0, checking every height on the way.
    std::string OnScreen() {
        // The names come out in the fixed order of the loop, parted by spaces. Two panels left at
        // x = 0 would give "main shop" and none an empty string, so comparing with a single name
        // also proves that the other four are away.
        std::string open;
        for (GameObject* o : {nav->MainMenu.get(), nav->UpgradesMenu.get(), nav->ShopMenu.get(), nav->CarMarketMenu.get(),
                              nav->DailyRewardsMenu.get()}) {
            const Vec2 p = o->GetComponent<RectTransform>()->anchoredPosition;
            EXPECT_FLOAT_EQ(p.y, y_[o->name()]) << o->name();
            EXPECT_TRUE(p.x == 0 || p.x == 5000) << o->name() << " at " << p.x;
            if (p.x == 0) open += (open.empty() ? "" : " ") + o->name();
        }
        return open;
    }

    World world;
    MenuNavigator* nav = nullptr;
    std::map<std::string, GameObject*> panels_;
    std::map<std::string, float> y_;
};

TEST_F(MenuNavigatorTest, MovesOpenOnePanelAndKeepEveryHeight) {
    EXPECT_EQ(OnScreen(), "main");
    struct Step {
        void (*move)(MenuNavigator&);
        const char* open;
    };
    // Each move out is followed by its way back, so every leg starts from the main panel.
    const Step steps[] = {
        {[](MenuNavigator& n) { n.GoToUpgradesMenu(); }, "upgrades"},
        {[](MenuNavigator& n) { n.UpgradesMenuToMainMenu(); }, "main"},
        {[](MenuNavigator& n) { n.GoToShopMenu(); }, "shop"},
        {[](MenuNavigator& n) { n.MoneyMenuToMainMenu(); }, "main"},
        {[](MenuNavigator& n) { n.GoToCarMarketMenu(); }, "market"},
        {[](MenuNavigator& n) { n.CarMarketMenuToMainMenu(); }, "main"},
        {[](MenuNavigator& n) { n.GoToRewardsMenu(); }, "rewards"},
        {[](MenuNavigator& n) { n.RewardsMenuToMainMenu(); }, "main"},
    };
    for (const Step& s : steps) {
        s.move(*nav);
        EXPECT_EQ(OnScreen(), s.open);
    }
}

TEST_F(MenuNavigatorTest, CarMarketWakesOnFirstVisitAndRewardsSendItAway) {
    EXPECT_FALSE(nav->CarMarketMenu->activeSelf());
    nav->GoToCarMarketMenu();
    EXPECT_TRUE(nav->CarMarketMenu->activeSelf());
    // This goes from the market straight to the rewards, without the main panel between them, so
    // the rewards move itself has to send the market away.
    nav->GoToRewardsMenu();
    EXPECT_EQ(OnScreen(), "rewards");
    nav->RewardsMenuToMainMenu();
    EXPECT_EQ(OnScreen(), "main");
    EXPECT_TRUE(nav->CarMarketMenu->activeSelf());  // stays awake once visited
}

}  // namespace
}  // namespace ct::test
