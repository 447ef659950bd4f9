#pragma once
// The six-day reward calendar of the menu. Each visit of the menu asks the network clock (never
// the device clock) how long ago the last claim was: 24 to 38 whole hours offers the next day,
// 39 or more loses the streak. A claim pays the day's diamonds and coins and saves at once.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace ct {

class GameManager;
class MenuNavigator;
class Text;
class TimeInternet;

class DailyRewards : public Component {
public:
    static constexpr const char* kCurrentDayKey = "current_day";
    static constexpr const char* kLastCheckKey = "daily_rewards_check";

    static void Register();

    Ref<Text> day_text;
    Ref<GameObject> confirmation_box;
    std::vector<Ref<GameObject>> days;   // one per calendar day, each with a "check"
    Ref<MenuNavigator> menu_nav;

    // Where the visit's time comes from; empty: the game manager's network clock. Tests set a
    // fixed clock here before the first frame.
    std::function<double()> timeSource;

    void Awake() override;
    void Start() override;
    void Advance();
    void GetDiamonds();

    // Read-outs of the day on offer.
    int diamondReward() const { return DiamondReward; }
    int coinsReward() const { return CoinsReward; }

private:
    // The check of this visit; it waits for the network time, the menu running meanwhile.
    Routine DailyCheck();

    Ref<GameManager> GM;
    Ref<TimeInternet> net;
    int DiamondReward = 10;
    int CoinsReward = 10;
    int64_t time = -1;  // this visit's network time, whole seconds since 1900
};

}  // namespace ct
