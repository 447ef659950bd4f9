#pragma once
// The menu scene's panels: a panel is open at x = 0 and away at x = 5000.
#include "platform/core/Component.h"

namespace ct {

class MenuNavigator : public Component {
public:
    static void Register();
    Ref<GameObject> MainMenu, UpgradesMenu, ShopMenu, CarMarketMenu, DailyRewardsMenu;

    void Start() override;
    void GoToUpgradesMenu();
    void GoToShopMenu();
    void GoToCarMarketMenu();
    void GoToRewardsMenu();
    void UpgradesMenuToMainMenu();
    void MoneyMenuToMainMenu();
    void CarMarketMenuToMainMenu();
    void RewardsMenuToMainMenu();
};

}  // namespace ct
