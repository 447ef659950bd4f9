/*
 * Turns a save record into JSON under its stored field names, with each level result as an object
 * of its own. An absent list becomes null.
 */
#include "game/SaveGameData.h"

namespace ct {

nlohmann::json ToJson(const LevelData& level) {
    return {{"stars", level.stars}, {"penalty", level.penalty}, {"carsPass", level.carsPass}};
}

nlohmann::json ToJson(const SaveGameData& data) {
    nlohmann::json out = nlohmann::json::object();
    out["player_money"] = data.player_money;
    out["player_diamonds"] = data.player_diamonds;
    if (data.levelData) {
        // Made an array before the loop, so a list that is present but empty gives [] and not
        // null.
        out["levelData"] = nlohmann::json::array();
        for (const LevelData& level : *data.levelData) out["levelData"].push_back(ToJson(level));
    } else {
        out["levelData"] = nullptr;
    }
    out["player_upgrades"] = data.player_upgrades ? nlohmann::json(*data.player_upgrades) : nlohmann::json(nullptr);
    out["player_cars"] = data.player_cars ? nlohmann::json(*data.player_cars) : nlohmann::json(nullptr);
    return out;
}

}  // namespace ct
