#pragma once
// The game manager: the one component that lives for the whole run. It holds the player's
// progress and the authored tables of every level, answers the progress queries the rest of the
// game asks, reads and writes the save file, notices scene changes and, in the level scene,
// switches on the map of the selected level. Everyone finds it on the scene object
// "GameManager", which the loading scene carries and which survives every scene change.
#include <string>
#include <vector>

#include "game/SaveGameData.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/scene/Template.h"

namespace ct {

class IngameInterface;

class GameManager : public Component {
public:
    static constexpr const char* kObjectName = "GameManager";
    // More levels than this is a slip in the data (the level scene holds a map for each).
    static constexpr int kMostLevels = 1000;

    // Registers the component and its authored fields.
    static void Register();

    // ---- Fields, in the order the rest of the game knows them ----
    int player_money = 0;
    int player_diamonds = 0;
    std::vector<LevelData> levelData;             // index 0 is level 1
    std::vector<int> starsNeededToPlayLevel;      // per level: star total that opens it (index 0 unread)
    int lastLevelToPlay = 0;                      // the level that ended last; nothing reads it
    std::vector<std::string> player_upgrades;
    std::vector<std::string> player_cars;         // car ids = car template names
    Ref<GameObject> MapObject;                    // the selected level's map while "main" is up
    int TotalLevels = 2;
    int CurrentSelectedMap = 0;                   // selected level; also its map's index under "maps"
    int maxPenaltyPoints = 0;
    std::vector<int> carsNeededToPassFor3Stars;
    std::vector<float> maxCarTime;                // seconds before a car's first waiting penalty
    TemplateRef CarAutoBreakBrain;
    std::vector<TemplateRef> game_cars;           // every template of "NewCars"

private:
    Ref<IngameInterface> IGI;                     // the level HUD on "Canvas"

public:
    bool isEndingGame = false;
    std::string currentScene;                     // the scene the handler last handled
    std::string actualScene = "gameload";         // the scene that is active
    bool isRevivalUpgradeEnabled = false;
    bool isRevivalUpgradeInTransition = false;
    TemplateRef RevivalHeart;
    TemplateRef bonus_money_prefab;
    bool canPlayerRevive = true;
    bool isPlayerInRevivePopUp = false;
    int reviveState = 0;                          // 0 none yet, 1 diamonds, 2 rewarded ad, -1 no revive
    bool goToCarsMarket = false;

    // What LoadData found wrong with the save file.
    enum class SaveProblem { None, KeptAside, Unreadable };
    SaveProblem saveProblem = SaveProblem::None;
    std::string keptAsidePath;                    // KeptAside: where the damaged save went

    // ---- Lifecycle ----
    void Awake() override;
    void Update() override;

    // ---- Progress queries ----
    bool playerHasUpgrade(const std::string& upgradeID) const;
    bool playerHasCar(const std::string& carID) const;
    void AddUpgrade(const std::string& upgradeID);
    void AddCar(const std::string& carID);
    bool canPlayLevel(int index) const;
    int GetAllPlayerStars() const;

    // Fills game_cars with every template of the resource folder "NewCars".
    void LoadCars();

    // ---- Save file ----
    // Saves the progress: the frame encodes the record and the storage lane writes the file
    // (FileWriteQueue), so a slow disk never holds up a frame. Returns false, writing nothing,
    // when saving is refused (a save that could not be read is never written over); true when
    // the record is on its way. A write that fails there is logged with its reason, and the old
    // file stays whole.
    bool SaveData();
    // Reads the save file: 1 when a save was read, -1 for a first start. Only a missing file is
    // a plain first start; a damaged one is kept aside under a name of its own first, and one
    // that cannot be read at all is left alone and nothing is saved over it in this run
    // (saveProblem says which, for the notice that tells the player).
    int LoadData();
    // Removes the save file when there is one (after any write still on its way).
    void DeleteData();
    // The save file in the data directory.
    static std::string SaveFilePath();

    // ---- Scenes and the end of a level ----
    // Loads `scene` in the background; actualScene names it once it is active.
    void ChangeScene(const std::string& scene);
    Routine ChangeSceneC(std::string scene);
    // Prepares the scene that just arrived (run by the frame step when actualScene changed):
    // the menu refreshes its level locks, the level resets its flags and hands the HUD its limits.
    void OnSceneChange();
    // Ends the running level once: a second call while the end is under way does nothing.
    void EndGame();
    // Stores the result, pays the coins, saves, and after 2 s opens the reward panel (or the
    // one-time new-cars notice).
    Routine EndGameC();
    // Builds the selected map of the level scene now, still switched off, so that its art is
    // asked for before the level's first frame (a window starting in a level); its activation
    // in the frame step then only switches it on. Nothing when there is no such map.
    void PrepareSelectedMap();

    // ---- Revival upgrade ----
    // Closes the 0.5 s window after the revival protection absorbed a crash.
    Routine RemoveRevivalTransition();

private:
    void ActivateSelectedMap();
    bool saveRefusalLogged_ = false;
};

}  // namespace ct
