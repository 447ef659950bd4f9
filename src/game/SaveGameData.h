#pragma once
// The player's progress as it is stored in the save file: coins, diamonds, one result per level,
// owned upgrades and owned cars. The class and field names below are part of the stored form
// (the file carries them next to the values), so renaming one breaks every existing save.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ct {

// The stored result of one level. A new record counts nothing.
struct LevelData {
    int32_t stars = 0;     // 0 to 3
    int32_t penalty = 0;   // penalty points when the result was made
    int32_t carsPass = 0;  // cars that passed: the level's record

    bool operator==(const LevelData&) const = default;
};

// One save file. A list that the file does not hold reads as absent (nullopt), so that loading
// keeps the game manager's own list for it; the game always writes all three.
struct SaveGameData {
    int32_t player_money = 0;
    int32_t player_diamonds = 0;
    std::optional<std::vector<LevelData>> levelData;
    std::optional<std::vector<std::string>> player_upgrades;
    std::optional<std::vector<std::string>> player_cars;

    bool operator==(const SaveGameData&) const = default;
};

// The record as JSON, fields by their stored names; an absent list is null.
nlohmann::json ToJson(const SaveGameData& data);
nlohmann::json ToJson(const LevelData& level);

}  // namespace ct
