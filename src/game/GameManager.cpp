#include "game/GameManager.h"

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <system_error>

#include "app/AndroidVibration.h"
#include "game/SaveFile.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Escape.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/services/AdService.h"
#include "platform/services/BuildSettings.h"
#include "platform/storage/DamagedFile.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/FileWriteQueue.h"
#include "platform/storage/Preferences.h"
#include "traffic/SpawnCars.h"

namespace ct {

namespace {

// The level tables are read by level index without further checks (the HUD, the car
// controller, the level end), so each must hold an entry for every level.
void CheckLevelTables(const GameManager& gm, const FieldReader& r) {
    const auto levels = static_cast<size_t>(gm.TotalLevels);
    const std::pair<const char*, size_t> tables[] = {
        {"starsNeededToPlayLevel", gm.starsNeededToPlayLevel.size()},
        {"carsNeededToPassFor3Stars", gm.carsNeededToPassFor3Stars.size()},
        {"maxCarTime", gm.maxCarTime.size()},
    };
    for (const auto& [name, size] : tables)
        if (size < levels)
            r.Child(name).Fail("has " + std::to_string(size) + " entries for " + std::to_string(levels) +
                               " levels (TotalLevels)");
    if (gm.CurrentSelectedMap >= gm.TotalLevels)
        r.Child("CurrentSelectedMap").Fail("names level index " + std::to_string(gm.CurrentSelectedMap) + " of " +
                                           std::to_string(levels) + " levels (TotalLevels)");
}

}  // namespace

void GameManager::Register() {
    // Three-star counts and the penalty limit divide the coins of a level: never 0.
    ComponentRegistry::Instance()
        .Add<GameManager>("GameManager")
        .Field("TotalLevels", &GameManager::TotalLevels, Limits{1, kMostLevels})
        .Field("starsNeededToPlayLevel", &GameManager::starsNeededToPlayLevel, Limits{0, 3 * kMostLevels})
        .Field("maxPenaltyPoints", &GameManager::maxPenaltyPoints, Limits{1, kLargestAuthoredNumber})
        .Field("carsNeededToPassFor3Stars", &GameManager::carsNeededToPassFor3Stars, Limits{1, kLargestAuthoredNumber})
        .Field("maxCarTime", &GameManager::maxCarTime, Limits{0, kLargestAuthoredNumber})
        .Field("CarAutoBreakBrain", &GameManager::CarAutoBreakBrain)
        .Field("RevivalHeart", &GameManager::RevivalHeart)
        .Field("bonus_money_prefab", &GameManager::bonus_money_prefab)
        .Field("CurrentSelectedMap", &GameManager::CurrentSelectedMap, Limits{0, kMostLevels - 1})
        .Check(CheckLevelTables);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void GameManager::Awake() {
    World& world = gameObject().world();
    world.DontDestroyOnLoad(&gameObject());
    world.SetTargetFrameRate(60);
    AdService::Instance().Initialize(BuildSettings::Current().adAppId);

    // First-run defaults. They reach the disk with the next flush of the store: a settings
    // change or the clean exit.
    Preferences& prefs = Preferences::Instance();
    const std::pair<const char*, int> defaults[] = {
        {"vibrations", 1}, {"sound", 1}, {"rate_game", 0}, {"music", 1}, {"show_final_message", 0}};
    for (const auto& [key, value] : defaults)
        if (!prefs.HasKey(key)) prefs.SetInt(key, value);

    AudioListener::SetVolume(prefs.GetInt("sound") != 0 ? 1.0f : 0.0f);
    AndroidVibration::vibrations_disabled = prefs.GetInt("vibrations") == 0;
}

void GameManager::Update() {
    if (actualScene != currentScene) {
        currentScene = actualScene;
        OnSceneChange();
    }
    // A reload of the level scene takes the old map with it, which empties MapObject.
    if (actualScene == "main" && !MapObject) ActivateSelectedMap();
}

void GameManager::PrepareSelectedMap() {
    GameObject* maps = gameObject().world().Find("maps");
    if (GameObject* map = maps ? maps->GetChild(CurrentSelectedMap) : nullptr) gameObject().world().BuildPendingContent(map);
}

void GameManager::ActivateSelectedMap() {
    GameObject* maps = gameObject().world().Find("maps");
    GameObject* map = maps ? maps->GetChild(CurrentSelectedMap) : nullptr;
    if (!maps) {
        LogLine("GameManager.Update() issue: ", "no active object \"maps\" in the scene");
    } else if (!map) {
        LogLine("GameManager.Update() issue: ", "\"maps\" has no child with index ", CurrentSelectedMap, " (it has ",
                maps->childCount(), ")");
    } else {
        MapObject = Ref<GameObject>(map);
    }
    if (!MapObject) return;

    MapObject->SetActive(true);
    if (auto* spawner = MapObject->GetComponent<SpawnCars>())
        spawner->canSpawnCars = true;
    else
        LogLine("GameManager.Update() issue: map \"", MapObject->name(), "\" has no SpawnCars; no cars will come");
    for (int i = 0; i < TotalLevels; ++i) {
        GameObject* other = maps->GetChild(i);
        if (other && other != MapObject.get()) other->SetActive(false);
    }
}

// ---------------------------------------------------------------------------------------------
// Progress

bool GameManager::playerHasUpgrade(const std::string& upgradeID) const {
    return std::find(player_upgrades.begin(), player_upgrades.end(), upgradeID) != player_upgrades.end();
}

bool GameManager::playerHasCar(const std::string& carID) const {
    return std::find(player_cars.begin(), player_cars.end(), carID) != player_cars.end();
}

void GameManager::AddUpgrade(const std::string& upgradeID) {
    if (playerHasUpgrade(upgradeID)) {
        LogLine("PROBLEM: TRYING TO ADD AN UPGRADE THAT THE PLAYER ALREADY HAS! OPERATION CANCELED!");
        return;
    }
    player_upgrades.push_back(upgradeID);
    SaveData();
}

void GameManager::AddCar(const std::string& carID) {
    if (playerHasCar(carID)) {
        LogLine("TRYING TO ADD A CAR THAT THE PLAYER ALREADY HAS!");
        return;
    }
    player_cars.push_back(carID);
    SaveData();
}

bool GameManager::canPlayLevel(int index) const {
    if (index == 0) return true;
    // Outside the stored records or the authored thresholds there is no level to open; this
    // also keeps a save with more records than the tables from reading past them.
    if (index < 0 || static_cast<size_t>(index) > levelData.size() ||
        static_cast<size_t>(index) >= starsNeededToPlayLevel.size())
        return false;
    if (levelData[static_cast<size_t>(index - 1)].stars == 0) return false;
    return GetAllPlayerStars() >= starsNeededToPlayLevel[static_cast<size_t>(index)];
}

int GameManager::GetAllPlayerStars() const {
    return std::accumulate(levelData.begin(), levelData.end(), 0,
                           [](int sum, const LevelData& level) { return sum + level.stars; });
}

void GameManager::LoadCars() { game_cars = Template::LoadAll("NewCars"); }

// ---------------------------------------------------------------------------------------------
// Save file

std::string GameManager::SaveFilePath() { return DataDirectory::Instance().Path(SaveFile::kFileName); }

bool GameManager::SaveData() {
    if (saveProblem == SaveProblem::Unreadable) {
        // The file there may still hold the player's progress: never write over it.
        if (!saveRefusalLogged_)
            LogLine("Progress is not saved: the save file could not be read at the start and is kept as it is");
        saveRefusalLogged_ = true;
        return false;
    }
    SaveGameData data;
    data.player_money = player_money;
    data.player_diamonds = player_diamonds;
    data.levelData = levelData;
    data.player_upgrades = player_upgrades;
    data.player_cars = player_cars;
    FileWriteQueue::Post(SaveFilePath(), SaveFile::Encode(data));
    return true;
}

int GameManager::LoadData() {
    lastLevelToPlay = 0;
    player_money = 0;
    levelData.clear();
    player_upgrades.clear();
    player_cars.clear();
    saveProblem = SaveProblem::None;
    keptAsidePath.clear();
    saveRefusalLogged_ = false;
    Preferences::Instance().SetFloat("video_ads_timer", 0.0f);
    LogLine("Loading data...");
    levelData.resize(static_cast<size_t>(std::max(TotalLevels, 0)));

    const std::string path = SaveFilePath();
    SaveFile::ReadResult read = SaveFile::Read(path);
    if (read.status == SaveFile::Status::Loaded) {
        player_money = read.data.player_money;
        player_diamonds = read.data.player_diamonds;
        if (read.data.levelData) levelData = std::move(*read.data.levelData);
        if (read.data.player_upgrades) player_upgrades = std::move(*read.data.player_upgrades);
        if (read.data.player_cars) player_cars = std::move(*read.data.player_cars);
        while (levelData.size() < static_cast<size_t>(std::max(TotalLevels, 0))) levelData.emplace_back();

        // The selection starts on the last level of the unbroken run of open levels.
        CurrentSelectedMap = static_cast<int>(levelData.size()) - 1;
        for (int i = 0; i < static_cast<int>(levelData.size()); ++i) {
            if (!canPlayLevel(i)) {
                CurrentSelectedMap = i - 1;
                break;
            }
        }
        // More records than levels (a save from a game with more levels): the selection stays
        // on a level that exists.
        CurrentSelectedMap = std::clamp(CurrentSelectedMap, 0, std::max(TotalLevels - 1, 0));
        return 1;
    }

    switch (read.status) {
        case SaveFile::Status::Missing: LogLine("No save file found: ", read.error); break;
        case SaveFile::Status::Unreadable:
            // Only a missing file is a first start. This one may hold the player's progress
            // (a permission or a disk problem): leave it alone and play on without saving.
            saveProblem = SaveProblem::Unreadable;
            LogLine("Save file ", path, " could not be read (", read.error,
                    "); playing on without saving, the file is kept as it is");
            break;
        default: {
            // Never write over a save we could not decode: keep it beside the new one, under a
            // name of its own, for a look later.
            std::string error;
            if (std::optional<std::string> aside = DamagedFile::KeepAside(path, error)) {
                saveProblem = SaveProblem::KeptAside;
                keptAsidePath = *aside;
                LogLine("Save file ", path, " is damaged (", EscapedForLine(read.error), "); kept as ", *aside,
                        ", starting without a save");
            } else {
                saveProblem = SaveProblem::Unreadable;
                LogLine("Save file ", path, " is damaged (", EscapedForLine(read.error),
                        ") and could not be moved aside (", error, "); playing on without saving");
            }
        }
    }
    CurrentSelectedMap = 0;
    player_cars.insert(player_cars.end(), {"car_01", "car_03", "car_10"});
    return -1;
}

void GameManager::DeleteData() {
    FileWriteQueue::Drain();  // a save landing after the removal would bring the file back
    std::error_code ec;
    std::filesystem::remove(SaveFilePath(), ec);
}

// ---------------------------------------------------------------------------------------------
// Revival

Routine GameManager::RemoveRevivalTransition() {
    co_await WaitSeconds{0.5};
    LogLine("Revival is no longer in transition!");
    isRevivalUpgradeInTransition = false;
}

}  // namespace ct
