#include "menu/DailyRewards.h"

#include <charconv>
#include <cmath>
#include <string>

#include "game/GameManager.h"
#include "level/WarningAnimation.h"
#include "menu/MenuNavigator.h"
#include "menu/TimeCheck.h"
#include "menu/TimeInternet.h"
#include "platform/core/Escape.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/UIGraphic.h"

namespace ct {

namespace {

constexpr int kCalendarDays = 6;
constexpr int64_t kSecondsPerHour = 3600;
constexpr int64_t kEarliestHours = 24;  // a claim may come a day after the last one ...
constexpr int64_t kLatestHours = 38;    // ... and no later than this

struct Reward {
    int diamonds;
    int coins;
};
constexpr Reward kRewards[kCalendarDays] = {{5, 30}, {5, 40}, {10, 40}, {10, 100}, {15, 110}, {15, 120}};

}  // namespace

void DailyRewards::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance()
        .Add<DailyRewards>("DailyRewards")
        .Field("day_text", &DailyRewards::day_text)
        .Field("confirmation_box", &DailyRewards::confirmation_box)
        .Field("days", &DailyRewards::days)
        .Field("menu_nav", &DailyRewards::menu_nav)
        .Method("GetDiamonds", &DailyRewards::GetDiamonds);
}

void DailyRewards::Awake() {
    Preferences& prefs = Preferences::Instance();
    if (!prefs.HasKey(kCurrentDayKey)) {
        prefs.SetInt(kCurrentDayKey, 0);
        prefs.Save();
    }
    if (GameObject* o = gameObject().world().Find(GameManager::kObjectName)) {
        GM = o->GetComponent<GameManager>();
        net = o->GetComponent<TimeInternet>();
    }
    // The panels' navigator is on the menu's camera, outside this panel's prefab.
    if (!menu_nav)
        if (GameObject* camera = gameObject().world().Find("Main Camera")) menu_nav = camera->GetComponent<MenuNavigator>();
    // The claim sends the calendar off screen and then shows its confirmation over the main
    // menu, so the confirmation must not move with the calendar: it hangs from the calendar's
    // parent (the canvas) instead.
    if (confirmation_box && gameObject().parent()) {
        for (GameObject* up = confirmation_box->parent(); up; up = up->parent())
            if (up == &gameObject()) {
                confirmation_box->SetParent(gameObject().parent());
                break;
            }
    }
}

void DailyRewards::Start() { StartRoutine(DailyCheck()); }

Routine DailyRewards::DailyCheck() {
    double now = -1;
    if (timeSource)
        now = timeSource();
    else if (net)
        now = co_await net->NtpTime();
    time = WholeSeconds(now);
    if (time == -1) {
        LogLine("DailyRewards: Couldn't get current time.");
        co_return;
    }
    const bool confirmed = TimeCheck::AgreesWithPrevious(time);
    Preferences& prefs = Preferences::Instance();
    const std::optional<int64_t> last =
        prefs.HasKey(kLastCheckKey) ? TimeCheck::ParseStored(prefs.GetString(kLastCheckKey)) : std::nullopt;
    if (!last) {
        // The first visit starts the clock and pays nothing; so does a stored check that is
        // no time at all.
        if (prefs.HasKey(kLastCheckKey))
            LogLine("DailyRewards: the stored check '", EscapedForLine(prefs.GetString(kLastCheckKey)),
                    "' is not a time; the clock starts again.");
        prefs.SetString(kLastCheckKey, std::to_string(time));
        prefs.Save();
        co_return;
    }
    const int64_t hours = (time - *last) / kSecondsPerHour;
    LogLine("DailyRewards: Player was offline for ", hours, " hours.");
    // One reply far ahead would lose the streak and store a time that pays nothing until
    // then: such a reading counts only when another reading agrees with it.
    if (TimeCheck::Judge(time, *last) == TimeCheck::Verdict::Far && !confirmed) {
        LogLine("DailyRewards: network time is ", hours / 24, " days after the last check; waiting for another reading.");
        co_return;
    }
    if (hours >= kEarliestHours && hours <= kLatestHours) {
        Advance();
    } else if (hours > kLatestHours) {
        prefs.SetInt(kCurrentDayKey, 0);
        prefs.SetString(kLastCheckKey, std::to_string(time));
        prefs.Save();
        LogLine("Player didn't play for more than 38 hours; daily streak lost.");
    }
}

void DailyRewards::Advance() {
    Preferences& prefs = Preferences::Instance();
    int day = prefs.GetInt(kCurrentDayKey) + 1;
    if (day > kCalendarDays || day < 1) {
        prefs.SetInt(kCurrentDayKey, 0);
        prefs.Save();
        day = 1;
    }
    if (menu_nav) menu_nav->GoToRewardsMenu();
    for (size_t i = 0; i < days.size(); ++i) {
        if (!days[i]) continue;
        if (GameObject* check = days[i]->FindChild("check")) check->SetActive(static_cast<int>(i) < day - 1);
        // The player sees which day the claim pays.
        if (GameObject* today = days[i]->FindChild("today")) today->SetActive(static_cast<int>(i) == day - 1);
    }
    DiamondReward = kRewards[day - 1].diamonds;
    CoinsReward = kRewards[day - 1].coins;
    if (day_text) day_text->SetKey("daily.day", {day});
}

void DailyRewards::GetDiamonds() {
    if (!GM) return;
    GM->player_diamonds += DiamondReward;
    GM->player_money += CoinsReward;
    GM->SaveData();
    if (confirmation_box) {
        if (GameObject* coins = confirmation_box->FindChild("coins"))
            if (auto* text = coins->GetComponent<Text>()) text->SetNumber(CoinsReward);
        if (GameObject* money = confirmation_box->FindChild("money"))
            if (auto* text = money->GetComponent<Text>()) text->SetNumber(DiamondReward);
    }
    if (menu_nav) menu_nav->RewardsMenuToMainMenu();
    if (confirmation_box)
        if (auto* anim = confirmation_box->GetComponent<WarningAnimation>()) anim->Open();
    Preferences& prefs = Preferences::Instance();
    prefs.SetString(kLastCheckKey, std::to_string(time));
    prefs.SetInt(kCurrentDayKey, prefs.GetInt(kCurrentDayKey) + 1);
    prefs.Save();
}

}  // namespace ct
