#pragma once
// The engine put together: the world with its systems (input, physics, drawing, sound), and
// the main loop. Windowed runs measure real time and keep to the requested frame rate;
// headless runs step fixed 1/60 s frames as fast as the machine allows. In the browser the page
// runs the loop: one frame per animation frame.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Moment.h"
#include "platform/core/World.h"

namespace ct {

class PhysicsWorld;
class RenderSystem;
class InputScript;
class InputRecorder;
class AdOverlay;
class UiLayer;
class FrameLog;
class PlatformHold;

struct EngineOptions {
    bool headless = true;
    bool render = true;   // headless runs may skip drawing (pure simulation, tests)
    bool audio = true;
    int width = 540;
    int height = 960;
};

class Engine {
public:
    explicit Engine(const EngineOptions& options);
    ~Engine();

    World& world() { return *world_; }
    PhysicsWorld& physics() { return *physics_; }
    RenderSystem* renderer() { return render_.get(); }

    // One frame (headless: 1/60 s of game time at time scale 1, or the script's frame time).
    void Frame();
    // Frames until the window closes, the script quits or `runFor` has come. In the browser
    // this call never returns (the page runs the frames, BrowserPage.h): keep the engine on the
    // heap there. A data error or another exception in a browser frame is logged and ends the
    // run, as the desktop's caller does with one that leaves Run.
    void Run(std::optional<Moment> runFor);
    void Run(std::optional<double> runForSeconds);
    // What a clean exit must write out (the preferences). The browser runs it at the end of
    // the run and each time the page is hidden or closed, where a tab may go without a clean exit.
    void SetOnSuspend(std::function<void()> save) { onSuspend_ = std::move(save); }
    void RequestQuit() { quit_ = true; }
    bool quitRequested() const;

    void SetScript(std::unique_ptr<InputScript> script);
    // Whatever else presses the screen besides the player (a bot): it takes its turn right after
    // the input is gathered, so its presses travel the mouse's way through the UI to the game.
    void SetInputSource(std::unique_ptr<FrameSystem> source);
    // A windowed run writes its player's input there (--record); false when it cannot.
    bool Record(const std::string& path, const std::string& header);
    void AddScreenshot(Moment when, std::string file);
    void AddScreenshot(double gameTime, std::string file);
    // Writes every following frame's interval and phase times to `path` (--frame-log).
    bool OpenFrameLog(const std::string& path);

private:
    void InstallSystems();
    bool RunIsOver(const std::optional<Moment>& runFor) const;
#ifdef __EMSCRIPTEN__
    void BrowserFrame(const std::optional<Moment>& runFor);
    void PageHidden(bool hidden);
    [[noreturn]] void EndBrowserRun(int status);
#endif
    void LogFrame(std::chrono::steady_clock::time_point start, double sleptMs);
    EngineOptions options_;
    std::unique_ptr<World> world_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<RenderSystem> render_;
    std::unique_ptr<FrameSystem> input_;
    std::unique_ptr<UiLayer> ui_;
    std::unique_ptr<AdOverlay> ads_;
    std::unique_ptr<PlatformHold> hold_;
    std::unique_ptr<InputScript> script_;
    std::unique_ptr<FrameLog> frameLog_;
    std::chrono::steady_clock::time_point lastFrameStart_{};
    std::unique_ptr<InputRecorder> recorder_;
    std::function<void()> onSuspend_;
    std::unique_ptr<FrameSystem> source_;
    bool quit_ = false;
    uint64_t lastTicks_ = 0;
};

}  // namespace ct
