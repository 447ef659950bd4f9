#pragma once
// The game as the benchmarks set it up: the shipped levels and car models as the data lists
// them, a scratch data directory, and the save of a player who has played every level.
#include <filesystem>
#include <string>
#include <vector>

namespace ct::bench {

// The map template of each level, in level order: the children of "maps" in the level scene
// (scenes/main.json), as "maps/map_01". New levels join by being added there.
std::vector<std::string> LevelMapTemplates();

// The car models the game ships (NewCars/*.json), by template name.
std::vector<std::string> CarModels();

// A fresh temporary directory, removed with the object.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& prefix);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// Writes gamedata.gd into `dataDir`: every level played with three stars (so no lesson holds
// the traffic), every car model owned, and the given upgrades. False when it cannot be written.
bool WriteVeteranSave(const std::string& dataDir, int levels, const std::vector<std::string>& upgrades);

}  // namespace ct::bench
