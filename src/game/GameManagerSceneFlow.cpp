// The game manager's scene flow: changing scenes, preparing the scene that arrived, and the
// end of a level (record, coins, save, then the reward panel).
#include <algorithm>
#include <array>
#include <cmath>

#include "game/GameManager.h"
#include "level/InGameButtons.h"
#include "level/IngameInterface.h"
#include "level/WarningAnimation.h"
#include "menu/LevelSelecter.h"
#include "menu/MenuNavigator.h"
#include "platform/core/EventLog.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/Preferences.h"

namespace ct {
namespace {

// Coins a level pays for reaching a star count; only stars above the stored ones pay.
float StarValue(int stars) {
    constexpr std::array<float, 4> kValue = {0.0f, 10.0f, 30.0f, 60.0f};
    return stars >= 0 && stars < static_cast<int>(kValue.size()) ? kValue[static_cast<size_t>(stars)] : 0.0f;
}

// The map components that keep a level going, on the map or below it; they stop for good when
// it ends. Matched by registered type name so that a map without pedestrians (or a build without them) is fine.
constexpr std::array<const char*, 3> kLevelRunners = {"SpawnCars", "PedestrianTraffic", "Traffic"};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Scene changes

void GameManager::ChangeScene(const std::string& scene) { StartRoutine(ChangeSceneC(scene)); }

Routine GameManager::ChangeSceneC(std::string scene) {
    std::shared_ptr<SceneLoad> load = SceneManager::Of(gameObject().world()).LoadSceneAsync(scene);
    // Progress holds at 0.9 while activation is held back.
    while (load->progress() < 0.89f) co_await NextFrame{};
    load->allowSceneActivation = true;
    while (!load->isDone()) co_await NextFrame{};
    // The next frame step sees the change and prepares the scene.
    actualScene = scene;
}

void GameManager::OnSceneChange() {
    World& world = gameObject().world();
    // The scene name decides; "temp_restart" runs the level preparation on the old level
    // before the new one arrives.
    const std::string& active = SceneManager::Of(world).activeSceneName();
    if (active == "menu") {
        LogLine("Scene changed to menu!");
        GameObject* panel = world.Find("Canvas/levels_panel");
        if (auto* selecter = panel ? panel->GetComponent<LevelSelecter>() : nullptr)
            selecter->LockLevels();
        else
            LogLine("GameManager.OnSceneChange(): no LevelSelecter on Canvas/levels_panel");
        if (goToCarsMarket) {
            goToCarsMarket = false;
            GameObject* camera = world.Find("Main Camera");
            if (auto* nav = camera ? camera->GetComponent<MenuNavigator>() : nullptr)
                nav->GoToCarMarketMenu();
            else
                LogLine("GameManager.OnSceneChange(): no MenuNavigator on Main Camera");
        }
    } else if (active == "main") {
        LogLine("Scene changed to main!");
        canPlayerRevive = true;
        isEndingGame = false;
        isPlayerInRevivePopUp = false;
        GameObject* canvas = world.Find("Canvas");
        IGI = Ref<IngameInterface>(canvas ? canvas->GetComponent<IngameInterface>() : nullptr);
        if (!IGI) {
            LogLine("GameManager.OnSceneChange(): no IngameInterface on Canvas");
            return;
        }
        IGI->CarsNeededFor3Stars = carsNeededToPassFor3Stars.at(static_cast<size_t>(CurrentSelectedMap));
        // Only the highest penalty grade the player owns counts.
        int extra = 0;
        if (playerHasUpgrade("penalty_3"))
            extra = 20;
        else if (playerHasUpgrade("penalty_2"))
            extra = 10;
        else if (playerHasUpgrade("penalty_1"))
            extra = 5;
        IGI->MaxPenaltyPoints = maxPenaltyPoints + extra;
        if (playerHasUpgrade("revival")) {
            isRevivalUpgradeEnabled = true;
            isRevivalUpgradeInTransition = false;
        }
        IGI->immuneToPenalty = false;
    }
}

// ---------------------------------------------------------------------------------------------
// End of a level

void GameManager::EndGame() {
    if (isEndingGame) return;
    isEndingGame = true;
    StartRoutine(EndGameC());
}

Routine GameManager::EndGameC() {
    World& world = gameObject().world();
    GameObject* canvas = world.Find("Canvas");
    IGI = Ref<IngameInterface>(canvas ? canvas->GetComponent<IngameInterface>() : nullptr);
    isEndingGame = true;
    LogLine("EndGame...");
    // Nothing is left to pause: a pause menu over the reward panel would only be in the way.
    if (auto* buttons = canvas ? canvas->GetComponent<InGameButtons>() : nullptr) buttons->LevelEnded();
    if (!IGI) {
        LogLine("GameManager.EndGameC(): no IngameInterface on Canvas; the level's result is not stored");
        co_return;
    }

    const int i = CurrentSelectedMap;
    LevelData& record = levelData.at(static_cast<size_t>(i));
    const int oldCars = record.carsPass;
    const int oldStars = record.stars;
    Preferences& prefs = Preferences::Instance();

    // Ask for a rating after levels 5 and 15, the first time they count a car. The store's
    // own flush carries these two writes.
    if ((i == 4 || i == 14) && oldCars == 0 && prefs.GetInt("rate_game") == 0) prefs.SetInt("rate_game", 1);
    if (i == TotalLevels - 1 && prefs.GetInt("show_final_message") == 0) prefs.SetInt("show_final_message", 1);

    const int C = IGI->CarsPass;
    const bool newRecord = oldCars < C;
    if (newRecord) {
        record.stars = IGI->currentStars;
        record.penalty = IGI->CurrentPenaltyPoints;
        record.carsPass = C;
        LogLine("Changing values for map #", i);
    }

    // Coins: new stars and new cars above the record pay most, every car a little, penalty
    // points take away; a poor result still pays 5 % of the level's base.
    const float N = static_cast<float>(IGI->CarsNeededFor3Stars);
    const float M = static_cast<float>(IGI->MaxPenaltyPoints);
    const float B = std::max(0.0f, StarValue(IGI->currentStars) - StarValue(oldStars));
    const float G = static_cast<float>(std::max(0, C - oldCars));
    const float S = G * 30.0f / N + B + static_cast<float>(C) * 10.0f / N -
                    static_cast<float>(IGI->CurrentPenaltyPoints) * 20.0f / M;
    const float F = S > 0.0f ? S : 5.0f;
    float K = static_cast<float>(i * 20 + 50) * F / 100.0f + static_cast<float>(IGI->bonus_money_from_cars);

    int chance = 0;
    if (playerHasUpgrade("double_money_3"))
        chance = 60;
    else if (playerHasUpgrade("double_money_2"))
        chance = 40;
    else if (playerHasUpgrade("double_money_1"))
        chance = 20;
    // The draw is made whatever the chance, so a seeded run draws the same numbers with or
    // without the upgrade.
    const bool doubled = Random::Percent(chance);
    if (doubled) {
        LogLine("DOUBLE MONEY!");
        K *= 2.0f;
    }
    const int coins = static_cast<int>(std::floor(K));
    IGI->money = coins;
    player_money += coins;
    lastLevelToPlay = i;

    EventLog::Emit("level_end", {{"level", i + 1},
                                 {"carsPass", C},
                                 {"stars", IGI->currentStars},
                                 {"penalty", IGI->CurrentPenaltyPoints},
                                 {"maxPenalty", IGI->MaxPenaltyPoints},
                                 {"coins", coins},
                                 {"doubled", doubled},
                                 {"record", newRecord}});

    // The runners may sit on the map itself or below it (a map keeps its people's spawner with
    // their walking network): a spawner left running would send people for good after the end.
    if (MapObject) {
        for (Component* component : MapObject->GetComponentsInChildren<Component>(true)) {
            const std::string& type = component->typeName();
            if (std::find(kLevelRunners.begin(), kLevelRunners.end(), type) == kLevelRunners.end()) continue;
            component->StopAllRoutines();
            component->SetEnabled(false);
        }
    }

    // A refused save says so itself; it is not reported as saved.
    if (SaveData()) LogLine("Game saved!");

    co_await WaitSeconds{2};
    if (!IGI) co_return;  // the level scene went away meanwhile

    if (i == 2 && prefs.GetInt("level2_newcars_notice") != 1) {
        GameObject* warnings = world.Find("Canvas/Warnings");
        GameObject* notice = warnings ? warnings->FindChild("new_cars") : nullptr;
        if (auto* animation = notice ? notice->GetComponent<WarningAnimation>() : nullptr) {
            animation->Open();
            prefs.SetInt("level2_newcars_notice", 1);
            prefs.Save();
            co_return;
        }
        // Without the notice the player would be left with no way on: show the result instead.
        LogLine("GameManager.EndGameC(): no new_cars notice with a WarningAnimation under Canvas/Warnings");
    }
    IGI->OpenRewardPanel();
}

}  // namespace ct
