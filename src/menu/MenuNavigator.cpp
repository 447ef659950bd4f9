#include "menu/MenuNavigator.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"

namespace ct {

namespace {
// A panel on screen sits at x = 0; one that is away waits far to the right. The moves are
// instant and keep the panel's height, which is authored.
constexpr float kOpenX = 0;
constexpr float kAwayX = 5000;

void MoveTo(const Ref<GameObject>& panel, float x) {
    if (!panel) return;
    if (auto* rect = panel->GetComponent<RectTransform>())
        rect->SetAnchoredPosition({x, rect->anchoredPosition.y});
}

// Sub-panels may be authored inactive so that they cost nothing until first visited.
void Activate(const Ref<GameObject>& panel) {
    if (panel && !panel->activeSelf()) panel->SetActive(true);
}
}  // namespace

void MenuNavigator::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance()
        .Add<MenuNavigator>("MenuNavigator")
        .Field("MainMenu", &MenuNavigator::MainMenu)
        .Field("UpgradesMenu", &MenuNavigator::UpgradesMenu)
        .Field("ShopMenu", &MenuNavigator::ShopMenu)
        .Field("CarMarketMenu", &MenuNavigator::CarMarketMenu)
        .Field("DailyRewardsMenu", &MenuNavigator::DailyRewardsMenu)
        .Method("GoToUpgradesMenu", &MenuNavigator::GoToUpgradesMenu)
        .Method("GoToShopMenu", &MenuNavigator::GoToShopMenu)
        .Method("GoToCarMarketMenu", &MenuNavigator::GoToCarMarketMenu)
        .Method("GoToRewardsMenu", &MenuNavigator::GoToRewardsMenu)
        .Method("UpgradesMenuToMainMenu", &MenuNavigator::UpgradesMenuToMainMenu)
        .Method("MoneyMenuToMainMenu", &MenuNavigator::MoneyMenuToMainMenu)
        .Method("CarMarketMenuToMainMenu", &MenuNavigator::CarMarketMenuToMainMenu)
        .Method("RewardsMenuToMainMenu", &MenuNavigator::RewardsMenuToMainMenu);
}

void MenuNavigator::Start() {
    MoveTo(MainMenu, kOpenX);
    MoveTo(UpgradesMenu, kAwayX);
    MoveTo(CarMarketMenu, kAwayX);
    MoveTo(ShopMenu, kAwayX);
    MoveTo(DailyRewardsMenu, kAwayX);
}

void MenuNavigator::GoToUpgradesMenu() {
    Activate(UpgradesMenu);
    MoveTo(MainMenu, kAwayX);
    MoveTo(UpgradesMenu, kOpenX);
}

void MenuNavigator::GoToShopMenu() {
    Activate(ShopMenu);
    MoveTo(MainMenu, kAwayX);
    MoveTo(ShopMenu, kOpenX);
}

void MenuNavigator::GoToCarMarketMenu() {
    Activate(CarMarketMenu);
    MoveTo(MainMenu, kAwayX);
    MoveTo(CarMarketMenu, kOpenX);
}

// The daily rewards can come up over any panel (a new day is offered), so everything else goes.
void MenuNavigator::GoToRewardsMenu() {
    MoveTo(MainMenu, kAwayX);
    MoveTo(CarMarketMenu, kAwayX);
    MoveTo(ShopMenu, kAwayX);
    MoveTo(UpgradesMenu, kAwayX);
    MoveTo(DailyRewardsMenu, kOpenX);
}

void MenuNavigator::UpgradesMenuToMainMenu() {
    MoveTo(MainMenu, kOpenX);
    MoveTo(UpgradesMenu, kAwayX);
}

void MenuNavigator::MoneyMenuToMainMenu() {
    MoveTo(MainMenu, kOpenX);
    MoveTo(ShopMenu, kAwayX);
}

void MenuNavigator::CarMarketMenuToMainMenu() {
    MoveTo(MainMenu, kOpenX);
    MoveTo(CarMarketMenu, kAwayX);
}

void MenuNavigator::RewardsMenuToMainMenu() {
    MoveTo(MainMenu, kOpenX);
    MoveTo(DailyRewardsMenu, kAwayX);
}

}  // namespace ct
