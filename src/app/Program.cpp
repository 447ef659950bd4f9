#include "app/Program.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "app/AndroidVibration.h"
#include "app/GameComponents.h"
#include "app/GameLanguage.h"
#include "game/GameManager.h"
#include "game/SaveFile.h"
#include "platform/core/EventLog.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/CommandLine.h"
#include "platform/engine/Engine.h"
#include "platform/engine/InputScript.h"
#include "platform/scene/DataError.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Template.h"
#include "platform/services/AdService.h"
#include "platform/services/UrlOpener.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/Preferences.h"

namespace ct {
namespace {

std::optional<std::string> ReadFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    return text;
}

}  // namespace

std::optional<std::string> StartScene(Engine& engine, const Options& options) {
    World& world = engine.world();
    const std::string& scene = options.startScene;
    if (scene == "menu" || scene == "main") {
        GameObject* holder = Instantiate(Template::Load("prefabs/GameManager"));
        auto* gm = holder->GetComponent<GameManager>();
        gm->LoadData();
        if (scene == "main") {
            if (options.startLevel < 1 || options.startLevel > gm->TotalLevels)
                return "crosstown: --start main:" + std::to_string(options.startLevel) + ": there are levels 1 to " +
                       std::to_string(gm->TotalLevels);
            gm->CurrentSelectedMap = options.startLevel - 1;
        }
        gm->LoadCars();
        SceneManager::Of(world).LoadSceneNow(scene);
        gm->actualScene = scene;
        return std::nullopt;
    }
    SceneManager::Of(world).LoadSceneNow(scene);
    return std::nullopt;
}

namespace {

// What --record writes first: how to play the recording again.
std::string RecordingHeader(const Options& options, uint64_t seed, const std::string& startCopy) {
    std::string start = options.startScene;
    if (start == "main") start += ":" + std::to_string(options.startLevel);
    const std::string ads = options.ads == AdMode::Off ? "off" : "simulated";
    return "Crosstown recording (--record): the player's presses, frame by frame, with each frame's length.\n"
           "The data directory as it was at the start is in " + startCopy + ". To replay the run:\n"
           "  cp -r " + startCopy + " /tmp/replay\n"
           "  crosstown --headless --data-dir /tmp/replay --seed " + std::to_string(seed) + " --start " + start +
           " --ads " + ads + " --script " + options.recordFile + "\n";
}

// The save and the preferences decide how a run goes: a recording keeps a copy of them as they
// were when it began.
bool CopyStartingData(const DataDirectory& data, const std::string& into) {
    std::error_code error;
    std::filesystem::remove_all(into, error);
    std::filesystem::create_directories(into, error);
    if (error) return false;
    for (const char* name : {"gamedata.gd", "prefs.json"}) {
        const std::filesystem::path from = data.Path(name);
        if (std::filesystem::exists(from, error))
            std::filesystem::copy_file(from, std::filesystem::path(into) / name, error);
        if (error) return false;
    }
    return true;
}

int Run(const Options& options) {
    // Before anything else speaks: the save record alone on stdout, for a person or a tool.
    if (!options.dumpSaveFile.empty()) {
        std::string problem = DumpSaveFile(options.dumpSaveFile, std::cout);
        std::cout.flush();
        if (problem.empty()) return 0;
        std::fprintf(stderr, "crosstown: --dump-save: %s\n", problem.c_str());
        return 1;
    }
    DataDirectory& data = DataDirectory::Instance();
    if (!data.Open(options.dataDir)) {
        std::fprintf(stderr, "crosstown: cannot use the data directory '%s'\n", DataDirectory::Choose(options.dataDir).c_str());
        return 1;
    }
    std::string logPath = options.logFile.empty() ? data.Path("log.txt") : options.logFile;
    if (!Log::OpenFile(logPath)) std::fprintf(stderr, "crosstown: cannot write the log file '%s'\n", logPath.c_str());
    const uint64_t seed = options.seed ? *options.seed : Random::SeedFromClock();
    Random::Seed(seed);
    Preferences::Instance().SetDirectory(data.Root());
    Preferences::Instance().Load();
    AdService::Instance().SetMode(options.ads);
    if (options.headless) {
        // Nobody is there to close an ad or look at a browser: ads close themselves when
        // their countdown ends, and links are only recorded.
        AdService::Instance().SetAutoClose(true);
        UrlOpener::SetRecording(true);
    }

    if (!options.eventsFile.empty() && !EventLog::Open(options.eventsFile)) {
        std::fprintf(stderr, "crosstown: --events: cannot write '%s'\n", options.eventsFile.c_str());
        return 2;
    }
    std::unique_ptr<InputScript> script;
    if (!options.scriptFile.empty()) {
        std::optional<std::string> text = ReadFile(options.scriptFile);
        if (!text) {
            std::fprintf(stderr, "crosstown: --script: cannot read '%s'\n", options.scriptFile.c_str());
            return 2;
        }
        ParsedScript parsed;
        if (auto error = InputScript::Parse(*text, options.scriptFile, parsed)) {
            std::fprintf(stderr, "crosstown: --script: %s\n", error->c_str());
            return 2;
        }
        script = std::make_unique<InputScript>(std::move(parsed));
    }

    RegisterAllComponents();
    AndroidVibration::Initialise();
    const std::string startCopy = options.recordFile + ".data";
    if (!options.recordFile.empty() && !CopyStartingData(data, startCopy)) {
        std::fprintf(stderr, "crosstown: --record: cannot write '%s'\n", startCopy.c_str());
        return 2;
    }
    EngineOptions engineOptions;
    engineOptions.headless = options.headless;
    int status = 0;
    {
        Engine engine(engineOptions);
        // A recording is replayed as it was played: its ads close when the player closed them.
        if (script && script->hasFrameTimes()) AdService::Instance().SetAutoClose(false);
        if (script) engine.SetScript(std::move(script));
        for (const ScreenshotRequest& shot : options.screenshots) engine.AddScreenshot(shot.when, shot.file);
        SceneManager::Of(engine.world()).AddSceneActivatedListener(
            [](const std::string& name) { EventLog::Emit("scene", {{"name", name}}); });
        try {
            GameLanguage::ApplySetting();
            if (!options.recordFile.empty() &&
                !engine.Record(options.recordFile, RecordingHeader(options, seed, startCopy))) {
                std::fprintf(stderr, "crosstown: --record: cannot write '%s'\n", options.recordFile.c_str());
                status = 2;
            } else if (auto problem = StartScene(engine, options)) {
                std::fprintf(stderr, "%s\n", problem->c_str());
                status = 2;
            } else {
                engine.Run(options.runFor);
            }
        } catch (const DataError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            Log::Write(e.what());
            status = 1;
        }
    }
    // Unflushed preference writes reach the disk at a clean exit.
    Preferences::Instance().Save();
    EventLog::Close();
    Log::CloseFile();
    return status;
}

}  // namespace

int RunProgram(int argc, char** argv) {
    std::string error;
    std::optional<Options> options = CommandLine::Parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::cout << CommandLine::UsageText();
        return 0;
    }
    if (options->version) {
        std::cout << CommandLine::VersionText();
        return 0;
    }
    return Run(*options);
}

}  // namespace ct
