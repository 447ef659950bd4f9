#pragma once
// One level played once, headless, in this process: by the bot, or by nobody (idle). The result
// is what a balance table needs.
#include <map>
#include <string>

#include "platform/core/Json.h"

namespace ct::bot {

struct RunOptions {
    int level = 1;
    uint64_t seed = 1;
    bool idle = false;
    double longest = 600;      // seconds of game time at most
    bool playOn = false;       // go on after the third star (until the level ends or `longest`)
    std::string eventsFile;    // the game's events, for a person to read
    std::string screenshot;    // SECONDS:FILE.png
    bool trace = false;        // the bot's every look and tap on stderr
};

struct RunResult {
    int level = 0;
    uint64_t seed = 0;
    bool idle = false;
    int stars = 0;
    int carsPassed = 0;
    int carsNeeded = 0;
    int carsSpawned = 0;
    int penalty = 0;                        // counted points
    std::map<std::string, int> penalties;   // counted points by code
    int crashes = 0;
    double timeToThreeStars = -1;           // game seconds; -1 when not reached
    double gameTime = 0;
    std::string end;                        // "three stars", "crash", "penalties", "time"
    int taps = 0;
    double longestCarTime = 0;              // the most seconds any car spent on the map

    Json ToJson() const;
    static RunResult FromJson(const Json& j);
};

RunResult PlayLevel(const RunOptions& options);

}  // namespace ct::bot
