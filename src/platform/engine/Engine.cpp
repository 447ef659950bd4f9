#include "platform/engine/Engine.h"

#include <SDL.h>

#include <thread>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/BackgroundJobs.h"
#include "platform/core/Escape.h"
#include "platform/core/Log.h"
#include "platform/engine/AdOverlay.h"
#include "platform/engine/BrowserPage.h"
#include "platform/engine/BrowserProbe.h"
#include "platform/engine/FrameLog.h"
#include "platform/engine/InputRecorder.h"
#include "platform/engine/InputScript.h"
#include "platform/engine/PlatformHold.h"
#include "platform/engine/StopSignal.h"
#include "platform/engine/UiLayer.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteCache.h"
#include "platform/scene/DataError.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/BrowserStorage.h"

namespace ct {
namespace {
#ifdef __EMSCRIPTEN__
// The browser has no threads: its lanes run a job a frame on the frame thread, and a song or a
// large picture made in one piece there is a stall of a good part of a second in the middle of
// play. Sprites and sounds are made where they are first needed instead.
constexpr bool kWorksAhead = false;
#else
constexpr bool kWorksAhead = true;
#endif
}  // namespace

Engine::Engine(const EngineOptions& options) : options_(options) {
    world_ = std::make_unique<World>();
    world_->SetRealTimeFrames(!options.headless);
    input_ = std::make_unique<InputSystem>();
    physics_ = std::make_unique<PhysicsWorld>(*world_);
    SceneManager::Of(*world_);
    ui_ = std::make_unique<UiLayer>();
    world_->SetService<PhysicsWorld>(physics_.get());
    if (options.render) {
        render_ = std::make_unique<RenderSystem>(options.headless, options.width, options.height);
        // Headless frames are only drawn when a screenshot wants them: drawing in software costs
        // far more than simulating.
        if (options.headless) render_->SetDrawOnlyScreenshotFrames(true);
        // A window draws what it loads: decode art on the assets lane as soon as it is known.
        SpriteCache::SetDecodeAhead(!options.headless && kWorksAhead);
        world_->SetService<RenderSystem>(render_.get());
    }
    ads_ = std::make_unique<AdOverlay>(render_.get());
    hold_ = std::make_unique<PlatformHold>();
    if (render_) {
        // Over the world: the UI canvases, then the ad placeholder over everything.
        render_->AddScreenLayer(ui_.get());
        render_->AddScreenLayer(ads_.get());
    }
    // Headless runs have no sound device: what plays is only recorded, and nothing is
    // synthesised. A window's sounds are made ahead, on the sound lane.
    if (options.audio && !options.headless) {
        AudioDevice::Instance().Open(false);
        if (kWorksAhead) SoundBank::MakeAllInBackground();
    }
    InstallSystems();
}

void Engine::InstallSystems() {
    for (FrameSystem* s : {input_.get(), static_cast<FrameSystem*>(script_.get()), source_.get(),
                           static_cast<FrameSystem*>(render_.get()), static_cast<FrameSystem*>(recorder_.get()),
                           static_cast<FrameSystem*>(ads_.get()), static_cast<FrameSystem*>(hold_.get()),
                           static_cast<FrameSystem*>(ui_.get()),
                           static_cast<FrameSystem*>(physics_.get())})
        if (s) world_->RemoveSystem(s);
    // The order of the systems is the order of their turns within each phase: the input is
    // gathered first (and closed at render), scripted presses and those of another input source (a bot) join it, the window's events come
    // next, the recorder writes down what the player did, then the ad placeholder's close
    // button (an ad hides presses from the game) and the ad callbacks, then what the window
    // and the ads take from the game (its clock, its sound), then the UI sees the pointer,
    // then physics.
    world_->AddSystem(input_.get());
    if (script_) world_->AddSystem(script_.get());
    if (source_) world_->AddSystem(source_.get());
    if (render_) world_->AddSystem(render_.get());
    if (recorder_) world_->AddSystem(recorder_.get());
    world_->AddSystem(ads_.get());
    world_->AddSystem(hold_.get());
    world_->AddSystem(ui_.get());
    world_->AddSystem(physics_.get());
}

Engine::~Engine() {
    // Objects go before the systems they talk to.
    world_.reset();
    physics_.reset();
    ads_.reset();  // its text renderer draws with the render system's device
    hold_.reset();
    render_.reset();
    if (options_.audio && !options_.headless) AudioDevice::Instance().Close();
}

void Engine::SetScript(std::unique_ptr<InputScript> script) {
    if (script_) world_->RemoveSystem(script_.get());
    script_ = std::move(script);
    InstallSystems();
}

void Engine::SetInputSource(std::unique_ptr<FrameSystem> source) {
    if (source_) world_->RemoveSystem(source_.get());
    source_ = std::move(source);
    InstallSystems();
}

bool Engine::Record(const std::string& path, const std::string& header) {
    if (recorder_) world_->RemoveSystem(recorder_.get());
    recorder_ = std::make_unique<InputRecorder>(path, header);
    InstallSystems();
    return recorder_->IsOpen();
}

void Engine::AddScreenshot(Moment when, std::string file) {
    if (render_) render_->AddScreenshot(when, std::move(file));
}

void Engine::AddScreenshot(double gameTime, std::string file) { AddScreenshot(Moment{Moment::Clock::Game, gameTime}, std::move(file)); }

bool Engine::quitRequested() const {
    return quit_ || StopSignal::Received() != 0 || (render_ && render_->quitRequested());
}

bool Engine::OpenFrameLog(const std::string& path) {
    auto log = std::make_unique<FrameLog>();
    if (!log->Open(path)) return false;
    frameLog_ = std::move(log);
    world_->SetMeasurePhases(true);
    return true;
}

void Engine::LogFrame(std::chrono::steady_clock::time_point start, double sleptMs) {
    FrameLogRecord record;
    record.frame = world_->frameCount();
    record.gameTime = world_->time().time();
    if (lastFrameStart_ != std::chrono::steady_clock::time_point{})
        record.intervalMs = std::chrono::duration<double, std::milli>(start - lastFrameStart_).count();
    lastFrameStart_ = start;
    record.phases = world_->lastPhaseTimes();
    record.waitMs = sleptMs;
    if (render_) {
        const RenderSystem::FrameReport& drawn = render_->lastFrame();
        record.batches = drawn.batches;
        record.still = drawn.still;
        record.presentMs = drawn.presentMs;
        record.waitMs += drawn.waitMs;
        record.drawMs = record.phases.render - drawn.waitMs;
    }
    frameLog_->Write(record);
}

void Engine::Frame() {
    double dt = 1.0 / 60.0;
    double sleptMs = 0;
    if (!options_.headless) {
        const uint64_t freq = SDL_GetPerformanceFrequency();
        uint64_t now = SDL_GetPerformanceCounter();
        if (lastTicks_ == 0) lastTicks_ = now - freq / 60;
        // Without vsync, keep to the requested frame rate.
        const int fps = world_->targetFrameRate() > 0 ? world_->targetFrameRate() : 60;
        const double wanted = 1.0 / fps;
        double elapsed = double(now - lastTicks_) / double(freq);
#ifdef __EMSCRIPTEN__
        (void)wanted;  // the page paces the frames: one per animation frame, nothing to wait for
#else
        if (elapsed < wanted) {
            sleptMs = (wanted - elapsed) * 1000.0;
            std::this_thread::sleep_for(std::chrono::duration<double>(wanted - elapsed));
            now = SDL_GetPerformanceCounter();
            elapsed = double(now - lastTicks_) / double(freq);
        }
#endif
        lastTicks_ = now;
        dt = elapsed;
    }
    const int64_t frame = world_->frameCount() + 1;
    // A recording replays with the frame times it was played at.
    if (options_.headless && script_)
        if (std::optional<double> recorded = script_->FrameTimeOf(frame)) dt = *recorded;
    if (recorder_) {
        dt = InputRecorder::Quantize(dt);
        recorder_->FrameTime(frame, dt);
    }
    // Where there are no worker threads, background work takes one step a frame.
    BackgroundJobs::StepAll();
    const auto start = std::chrono::steady_clock::now();
    world_->RunFrame(dt);
    if (frameLog_) LogFrame(start, sleptMs);
}

void Engine::Run(std::optional<double> runForSeconds) {
    Run(runForSeconds ? std::optional<Moment>(Moment{Moment::Clock::Game, *runForSeconds}) : std::nullopt);
}

bool Engine::RunIsOver(const std::optional<Moment>& runFor) const {
    return quitRequested() || (runFor && runFor->DueAtFrameStart(world_->time())) ||
           (script_ && script_->EndsBefore(world_->time()));
}

void Engine::Run(std::optional<Moment> runFor) {
#ifdef __EMSCRIPTEN__
    BrowserProbe::Attach(*this);
    BrowserPage::OnHidden([this](bool hidden) { PageHidden(hidden); });
    BrowserPage::RunFrames([this, runFor] { BrowserFrame(runFor); });
#else
    // Game time stands still while the game is paused; a headless run that nobody unpauses
    // and that stays paused this long (real seconds) ends.
    constexpr double kLongestHeadlessPause = 600;
    double pausedFor = 0;
    while (!RunIsOver(runFor)) {
        Frame();
        pausedFor = world_->time().timeScale() == 0 ? pausedFor + world_->time().unscaledDeltaTime() : 0;
        if (options_.headless && pausedFor >= kLongestHeadlessPause) {
            Log::Write("Run ended: the game stayed paused for ten minutes");
            break;
        }
    }
    if (recorder_) recorder_->Finish(*world_);
#endif
}

#ifdef __EMSCRIPTEN__
void Engine::BrowserFrame(const std::optional<Moment>& runFor) {
    if (RunIsOver(runFor)) EndBrowserRun(0);
    try {
        Frame();
    } catch (const DataError& e) {
        Log::Write(e.what());
        EndBrowserRun(1);
    } catch (const std::exception& e) {
        // As on the desktop: one line, and the player keeps what a normal exit keeps.
        Log::Write("crosstown: stopped by an internal error: " + EscapedForLine(e.what()));
        EndBrowserRun(1);
    }
}

void Engine::PageHidden(bool hidden) {
    // No frames run while the page is out of sight; the sound would play on without them.
    AudioDevice::Instance().SuspendPageOutput(hidden);
    if (!hidden) return;
    // The game hears it now, as a window that lost the focus: the level pauses (the window's
    // own events about it would only come with the next frame, when the page is back, together
    // with the ones about coming back). The next frame's events give the focus back.
    AudioDevice::Instance().SetSuspended(true);
    world_->SetFocus(false);
    if (onSuspend_) onSuspend_();
    BrowserStorage::Flush();  // the log too, and whatever a write before left waiting
}

void Engine::EndBrowserRun(int status) {
    if (recorder_) recorder_->Finish(*world_);
    AudioDevice::Instance().SuspendPageOutput(true);
    if (onSuspend_) onSuspend_();
    BrowserStorage::Flush();
    BrowserPage::Exit(status);
}
#endif

}  // namespace ct
