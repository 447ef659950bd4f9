/*
 * Prepares inputs for benchmarks from the game's own assets: map template and car model names, a
 * temporary folder that lives as long as its object, and a save file with finished levels and each
 * listed car.
 */
#include "support/BenchGame.h"

#include <random>

#include "game/SaveFile.h"
#include "game/SaveGameData.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Template.h"
#include "platform/storage/FileWriteQueue.h"

namespace ct::bench {

std::vector<std::string> LevelMapTemplates() {
    std::vector<std::string> out;
    const std::string scene = "scenes/main.json";
    const std::optional<std::string> text = Assets::ReadText(scene);
    if (!text) return out;
    const Json data = ParseJsonText(*text, Assets::DisplayName(scene));
    for (const Json& object : data.value("objects", Json::array())) {
        // Only direct children of top-level objects named "maps" count; templates nested deeper
        // are not collected.
        if (object.value("name", "") != "maps") continue;
        for (const Json& child : object.value("children", Json::array()))
            if (child.contains("template")) out.push_back(child["template"].get<std::string>());
    }
    return out;
}

std::vector<std::string> CarModels() {
    std::vector<std::string> out;
    for (const std::string& file : Assets::List("NewCars", ".json"))
        out.push_back(std::filesystem::path(file).stem().string());
    return out;
}

ScratchDir::ScratchDir(const std::string& prefix) {
    std::random_device rd;
    // Two random numbers keep runs at the same time from sharing a folder.
    path_ = std::filesystem::temp_directory_path() / (prefix + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir() {
    FileWriteQueue::Drain();  // a save still on the storage lane lands before the folder goes
    // With an error code remove_all does not throw on a failed delete, which in a destructor would
    // end the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

bool WriteVeteranSave(const std::string& dataDir, int levels, const std::vector<std::string>& upgrades) {
    SaveGameData save;
    // levels must not be negative: the cast would turn -1 into a huge size.
    save.levelData = std::vector<LevelData>(static_cast<size_t>(levels), LevelData{3, 0, 30});
    save.player_upgrades = upgrades;
    save.player_cars = CarModels();
    return SaveFile::Write((std::filesystem::path(dataDir) / SaveFile::kFileName).string(), save);
}

}  // namespace ct::bench
