/*
 * Plays one level from start to end and sums it up. A run gets its own scratch folder with a
 * prepared save, points the process-wide storage, log and event services at its settings, then
 * builds an engine with either the bot or nobody as input. After each frame the newly captured
 * game events are folded into the RunResult until one of them, the third star or the time limit
 * ends the run. The result can be turned into JSON and back, so both directions must use the same
 * keys.
 */
#include "bot/BotRun.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "app/GameComponents.h"
#include "app/Program.h"
#include "bot/BotPlayer.h"
#include "game/GameManager.h"
#include "game/SaveFile.h"
#include "platform/core/EventLog.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/CommandLine.h"
#include "platform/engine/Engine.h"
#include "platform/services/AdService.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/FileWriteQueue.h"
#include "platform/storage/Preferences.h"

namespace ct::bot {

namespace {

// A player who has played every level once: no lesson holds the traffic, the garage holds the
// starting cars and nothing is bought.
void WriteSave(const std::string& dir) {
    SaveGameData save;
    save.levelData = std::vector<LevelData>(64, LevelData{1, 0, 1});
    save.player_upgrades = std::vector<std::string>{};
    save.player_cars = std::vector<std::string>{"car_01", "car_03", "car_10"};
    SaveFile::Write(dir + "/gamedata.gd", save);
}

// mkdtemp replaces the X's in the string's own buffer and creates the folder, so each run gets a
// separate one; an empty string means it failed.
std::string MakeScratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "crosstown-bot-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return {};
    return tmpl;
}

}  // namespace

Json RunResult::ToJson() const {
    // Starts as an object so that a run without penalties gives an empty one and not null.
    Json p = Json::object();
    for (const auto& [code, points] : penalties) p[code] = points;
    return Json{{"level", level},       {"seed", seed},         {"idle", idle},
                {"stars", stars},       {"carsPassed", carsPassed}, {"carsNeeded", carsNeeded},
                {"carsSpawned", carsSpawned}, {"penalty", penalty}, {"penalties", p},
                {"crashes", crashes},   {"timeToThreeStars", timeToThreeStars},
                {"gameTime", gameTime}, {"end", end},           {"taps", taps},
                {"longestCarTime", longestCarTime}};
}

RunResult RunResult::FromJson(const Json& j) {
    RunResult r;
    r.level = j.value("level", 0);
    // The type of the default decides the type read: a plain 0 would squeeze a 64-bit seed into an
    // int.
    r.seed = j.value("seed", uint64_t(0));
    r.idle = j.value("idle", false);
    r.stars = j.value("stars", 0);
    r.carsPassed = j.value("carsPassed", 0);
    r.carsNeeded = j.value("carsNeeded", 0);
    r.carsSpawned = j.value("carsSpawned", 0);
    r.penalty = j.value("penalty", 0);
    if (j.contains("penalties"))
        for (auto it = j["penalties"].begin(); it != j["penalties"].end(); ++it) r.penalties[it.key()] = it.value();
    r.crashes = j.value("crashes", 0);
    r.timeToThreeStars = j.value("timeToThreeStars", -1.0);
    r.gameTime = j.value("gameTime", 0.0);
    r.end = j.value("end", "");
    r.taps = j.value("taps", 0);
    r.longestCarTime = j.value("longestCarTime", 0.0);
    return r;
}

RunResult PlayLevel(const RunOptions& o) {
    RunResult r;
    r.level = o.level;
    r.seed = o.seed;
    r.idle = o.idle;
    const std::string dir = MakeScratchDir();
    WriteSave(dir);
    Log::SetEchoToStderr(false);
    Log::OpenFile(dir + "/log.txt");
    DataDirectory::Instance().Open(dir);
    Preferences::Instance().SetDirectory(dir);
    Preferences::Instance().Load();
    AdService::Instance().SetMode(AdMode::Off);
    AdService::Instance().SetAutoClose(true);
    RegisterAllComponents();
    // Seeding and capture come before the engine and scene exist, so that random draws and events
    // during start-up are covered too.
    Random::Seed(o.seed);
    EventLog::StartCapture();
    if (!o.eventsFile.empty()) EventLog::Open(o.eventsFile);

    EngineOptions engineOptions;
    engineOptions.audio = false;
    engineOptions.render = !o.screenshot.empty();
    Engine engine(engineOptions);
    if (!o.screenshot.empty()) {
        // Splits at the first colon: "12.5:shot.png" is a shot at 12.5 seconds into shot.png.
        const size_t colon = o.screenshot.find(':');
        engine.AddScreenshot(std::atof(o.screenshot.substr(0, colon).c_str()), o.screenshot.substr(colon + 1));
    }
    BotPlayer* bot = nullptr;
    if (!o.idle) {
        auto player = std::make_unique<BotPlayer>(3, o.trace);
        // The engine takes ownership below; this pointer stays good for reading the taps at the
        // end because the engine lives until the function returns.
        bot = player.get();
        engine.SetInputSource(std::move(player));
    }
    Options start;
    start.startScene = "main";
    start.startLevel = o.level;
    if (StartScene(engine, start)) {
        r.end = "no such level";
        return r;
    }
    if (GameObject* holder = engine.world().Find(GameManager::kObjectName)) {
        const auto& needed = holder->GetComponent<GameManager>()->carsNeededToPassFor3Stars;
        // Levels count from 1 and the list from 0, so level 3 reads entry 2; a level past the list
        // leaves carsNeeded at 0.
        if (o.level - 1 < int(needed.size())) r.carsNeeded = needed[size_t(o.level - 1)];
    }

    size_t seen = 0;
    World& world = engine.world();
    std::map<std::string, double> spawnedAt;  // cars on the map, and since when
    while (r.end.empty()) {
        engine.Frame();
        r.gameTime = world.time().time();
        // `seen` counts the events already handled, so each frame reads just the new ones. The
        // frame's events are all handled even after one sets `end`; if an accident and max_penalty
        // share a frame, the later one names the end.
        for (const Json& e : EventLog::CapturedFrom(seen)) {
            ++seen;
            const std::string type = e.value("type", "");
            if (type == "car_spawned") {
                ++r.carsSpawned;
                spawnedAt[e.value("car", "")] = e.value("t", 0.0);
            }
            if (type == "car_removed") {
                auto it = spawnedAt.find(e.value("car", ""));
                if (it != spawnedAt.end()) {
                    r.longestCarTime = std::max(r.longestCarTime, e.value("t", 0.0) - it->second);
                    spawnedAt.erase(it);
                }
            }
            // The event carries the running total, so it replaces the count and is not added to
            // it.
            if (type == "car_passed") r.carsPassed = e.value("carsPass", r.carsPassed);
            if (type == "penalty" && e.value("counted", false)) {
                const int points = e.value("points", 0);
                r.penalties[e.value("code", "")] += points;
                r.penalty += points;
            }
            if (type == "stars") {
                // The best rating is kept even if a later event reports fewer stars, and the time
                // is taken at the first third star only.
                r.stars = std::max(r.stars, e.value("stars", 0));
                if (r.stars == 3 && r.timeToThreeStars < 0) r.timeToThreeStars = e.value("t", 0.0);
            }
            if (type == "accident") {
                ++r.crashes;
                r.end = "crash";
            }
            if (type == "max_penalty") r.end = "penalties";
        }
        // Checked after the events, so a crash in the same frame as the third star still ends the
        // run as a crash.
        if (r.end.empty() && r.stars == 3 && !o.playOn) r.end = "three stars";
        if (r.end.empty() && r.gameTime >= o.longest) r.end = "time";
    }
    if (bot) r.taps = bot->taps();
    // Cars still on the map have no removal event and count up to the last frame: spawned at 40
    // with the end at 100 gives 60.
    for (const auto& [car, since] : spawnedAt) r.longestCarTime = std::max(r.longestCarTime, r.gameTime - since);
    FileWriteQueue::Drain();  // the level's end saved on the storage lane; the folder goes next
    EventLog::Close();
    Log::CloseFile();
    // With an error code a failed delete does not throw, so the result still gets returned.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return r;
}

}  // namespace ct::bot
