#include "app/Program.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "app/AndroidVibration.h"
#include "app/GameComponents.h"
#include "app/GameLanguage.h"
#include "game/GameManager.h"
#include "game/SaveFile.h"
#include "platform/core/Escape.h"
#include "platform/core/EventLog.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/CommandLine.h"
#include "platform/engine/Engine.h"
#include "platform/engine/InputScript.h"
#include "platform/engine/OptionPaths.h"
#include "platform/engine/StopSignal.h"
#include "platform/scene/DataError.h"
#include "platform/scene/SceneManager.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/SpritePixelCache.h"
#include "platform/scene/Template.h"
#include "platform/services/AdService.h"
#include "platform/services/UrlOpener.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/FileWriteQueue.h"
#include "platform/storage/Preferences.h"

namespace ct {
namespace {

// The number of levels of the game manager that --start main:K starts with (its template's
// TotalLevels; 2, the manager's own, when the template leaves it out).
int AuthoredLevelCount() {
    TemplateRef manager = Template::Load("prefabs/GameManager");
    const Json& components = manager->data().value("components", Json::array());
    for (const Json& c : components)
        if (c.is_object() && c.value("type", "") == "GameManager" && c.contains("TotalLevels"))
            return c["TotalLevels"].get<int>();
    return GameManager().TotalLevels;
}

// --start main:K with a level that is not there.
std::optional<std::string> LevelProblem(const Options& options) {
    if (options.startScene != "main") return std::nullopt;
    const int levels = AuthoredLevelCount();
    if (options.startLevel >= 1 && options.startLevel <= levels) return std::nullopt;
    return "crosstown: --start main:" + std::to_string(options.startLevel) + ": there are levels 1 to " +
           std::to_string(levels);
}

}  // namespace

std::optional<std::string> StartScene(Engine& engine, const Options& options) {
    World& world = engine.world();
    const std::string& scene = options.startScene;
    if (scene == "menu" || scene == "main") {
        // The level is checked before the save is read: a bad --start reads nothing.
        if (auto problem = LevelProblem(options)) return problem;
        GameObject* holder = Instantiate(Template::Load("prefabs/GameManager"));
        auto* gm = holder->GetComponent<GameManager>();
        gm->LoadData();
        if (scene == "main") gm->CurrentSelectedMap = options.startLevel - 1;
        gm->LoadCars();
        SceneManager::Of(world).LoadSceneNow(scene);
        gm->actualScene = scene;
        // A window asks for the level's art before the first frame (see Run); a headless run
        // builds the map when the game manager switches it on.
        if (scene == "main" && !options.headless) gm->PrepareSelectedMap();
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

// Everything a bad command line can be found out by, before the run reads or writes anything:
// the paths, the script, the level of --start main:K. One line, or nothing.
std::optional<std::string> CheckCommandLine(const Options& options, std::unique_ptr<InputScript>& script) {
    if (auto problem = OptionPaths::Check(options)) return problem;
    if (!options.scriptFile.empty()) {
        ParsedScript parsed;
        if (auto error = InputScript::ParseFile(options.scriptFile, parsed))
            return "crosstown: --script: " + EscapedForLine(*error);
        script = std::make_unique<InputScript>(std::move(parsed));
    }
    return LevelProblem(options);
}

// What every end of a run keeps: unflushed preference writes reach the disk, and so does every
// write of the player's files still on the storage lane (a level's last frame may have saved);
// then the event log and the log file are closed.
void CloseRun() {
    Preferences::Instance().Save();
    FileWriteQueue::Drain();
    EventLog::Close();
    Log::CloseFile();
}

int Run(const Options& options) {
    RegisterAllComponents();
    std::unique_ptr<InputScript> script;
    if (auto problem = CheckCommandLine(options, script)) {
        std::fprintf(stderr, "%s\n", problem->c_str());
        return 2;
    }

    DataDirectory& data = DataDirectory::Instance();
    std::string why;
    if (!data.Open(options.dataDir, DataDirectory::SystemEnv, &why)) {
        std::fprintf(stderr, "crosstown: %s\n", why.c_str());
        return options.dataDir.empty() ? 1 : 2;
    }
    if (!options.logFile.empty()) {
        if (!Log::OpenFile(options.logFile)) {
            std::fprintf(stderr, "crosstown: --log: cannot write '%s'\n", EscapedForLine(options.logFile).c_str());
            return 2;
        }
    } else if (!Log::OpenFile(data.Path("log.txt"))) {
        std::fprintf(stderr, "crosstown: cannot write the log file '%s'\n", data.Path("log.txt").c_str());
    }
    if (!options.eventsFile.empty() && !EventLog::Open(options.eventsFile)) {
        std::fprintf(stderr, "crosstown: --events: cannot write '%s'\n", EscapedForLine(options.eventsFile).c_str());
        return 2;
    }
    const uint64_t seed = options.seed ? *options.seed : Random::SeedFromClock();
    Random::Seed(seed);
    Preferences::Instance().SetDirectory(data.Root());
    // Rasterised art is kept from run to run: a start only rasterises what changed.
    SpritePixelCache::SetFolder(data.Path("cache/sprites"));
    Preferences::Instance().Load();
    AdService::Instance().SetMode(options.ads);
    if (options.headless) {
        // Nobody is there to close an ad or look at a browser: ads close themselves when
        // their countdown ends, and links are only recorded.
        AdService::Instance().SetAutoClose(true);
        UrlOpener::SetRecording(true);
    }

    AndroidVibration::Initialise();
    const std::string startCopy = options.recordFile + ".data";
    if (!options.recordFile.empty() && !CopyStartingData(data, startCopy)) {
        std::fprintf(stderr, "crosstown: --record: cannot write '%s'\n", EscapedForLine(startCopy).c_str());
        return 2;
    }
    EngineOptions engineOptions;
    engineOptions.headless = options.headless;
    int status = 0;
    {
        // On the heap: in the browser the page runs the frames after Run has given up this stack.
        auto owner = std::make_unique<Engine>(engineOptions);
        Engine& engine = *owner;
        // The browser saves whenever the page is hidden too: a tab may be closed without a clean exit.
        engine.SetOnSuspend([] { Preferences::Instance().Save(); });
        // A recording is replayed as it was played: its ads close when the player closed them.
        if (script && script->hasFrameTimes()) AdService::Instance().SetAutoClose(false);
        if (script) engine.SetScript(std::move(script));
        for (const ScreenshotRequest& shot : options.screenshots) engine.AddScreenshot(shot.when, shot.file);
        SceneManager::Of(engine.world()).AddSceneActivatedListener(
            [](const std::string& name) { EventLog::Emit("scene", {{"name", name}}); });
        try {
            GameLanguage::ApplySetting();
            if (!options.frameLogFile.empty() && !engine.OpenFrameLog(options.frameLogFile)) {
                std::fprintf(stderr, "crosstown: --frame-log: cannot write '%s'\n", options.frameLogFile.c_str());
                status = 2;
            } else if (!options.recordFile.empty() &&
                !engine.Record(options.recordFile, RecordingHeader(options, seed, startCopy))) {
                Log::Write("crosstown: --record: cannot write '" + EscapedForLine(options.recordFile) + "'");
                status = 2;
            } else if (auto problem = StartScene(engine, options)) {
                Log::Write(*problem);
                status = 2;
            } else {
                // A window rasterises the rest of the game's art behind the first scene's, and
                // has the templates of the menu and the level scene loaded before it goes from
                // one to the other, so that the frame that changes scenes only builds the next.
                if (!options.headless) {
                    // The first scene's art goes on the sprite pages now, before its first
                    // frame, rather than at its first draw.
                    if (RenderSystem* render = engine.renderer()) SpriteCache::PlaceAllOn(render->device());
                    SpriteCache::DecodeAllAhead("sprites");
                    // The menu's are few (its map and its canvas) but large: loaded now, where a
                    // frame would spend 15-25 ms on its canvas. The player's way in starts in
                    // the menu, which has them already.
                    SceneManager::Of(engine.world()).LoadTemplatesNow("menu");
                    SceneManager::Of(engine.world()).LoadTemplatesAhead("main");
                }
                engine.Run(options.runFor);
            }
        } catch (const DataError& e) {
            Log::Write(e.what());  // stderr and log.txt, once
            status = 1;
        } catch (const std::exception& e) {
            // Whatever went wrong, the player keeps what a normal exit keeps.
            Log::Write("crosstown: stopped by an internal error: " + EscapedForLine(e.what()));
            status = 1;
        }
    }
    if (int signal = StopSignal::Received()) LogLine("Run ended: stopped by ", strsignal(signal));
    CloseRun();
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
    if (!options->dumpSaveFile.empty()) {
        // A tool's question about one file: nothing else is read, written or said.
        std::string problem = DumpSaveFile(options->dumpSaveFile, std::cout);
        std::cout.flush();
        if (problem.empty()) return 0;
        std::fprintf(stderr, "crosstown: --dump-save: %s\n", problem.c_str());
        return 1;
    }
    StopSignal::Install();
    int status = 1;
    try {
        status = Run(*options);
    } catch (...) {
        // Outside the main loop (start-up, the data checks of --start): one line, and what
        // can be saved is saved.
        std::string line = "crosstown: stopped by an internal error";
        try {
            throw;
        } catch (const DataError& e) {
            line = e.what();
        } catch (const std::exception& e) {
            line += ": " + EscapedForLine(e.what());
        } catch (...) {
        }
        std::fprintf(stderr, "%s\n", line.c_str());
        CloseRun();
        status = 1;
    }
    StopSignal::EndBySameSignal();
    return status;
}

}  // namespace ct
