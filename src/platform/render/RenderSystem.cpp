/*
 * Pumps the window's events into the game and draws each frame of a world through one
 * RenderDevice. PlatformEvents turns SDL events into Input calls in game-image pixels and tells
 * the world whether it has the player's attention. Render draws the enabled drawables, lays the
 * screen layers over them, saves the screenshots that are due and presents. Both hand the current
 * game-image size to Camera first, because a resize can change it between frames.
 */
#include "platform/render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Draw2D.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/StillLayer.h"
#include "platform/render/WorldDrawable.h"

namespace ct {

namespace {

constexpr Color kNoCameraBackground{0, 0, 0, 1};

// SDL numbers fingers with large ids; the game sees small, stable ones.
int FingerNumber(SDL_FingerID id) {
    // A finger's number is the count of ids seen before it, and entries are never removed: ids
    // 900, 37, 900 give 0, 1, 0.
    static std::map<SDL_FingerID, int> numbers;
    auto it = numbers.find(id);
    if (it != numbers.end()) return it->second;
    int next = int(numbers.size());
    numbers.emplace(id, next);
    return next;
}

// Gives -1 for other buttons, which PumpWindowEvents drops.
int GameButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

RenderSystem::RenderSystem(bool headless, int width, int height)
    : device_(std::make_unique<RenderDevice>()) {
    // A failed open is not fatal: the device stays closed, so PlatformEvents reads no events and
    // Render returns an empty report.
    if (!device_->Open(headless ? RenderDevice::Mode::Headless : RenderDevice::Mode::Windowed, width, height))
        LogLine("Drawing is off: the ", headless ? "headless target" : "window", " did not open");
    draw_ = std::make_unique<Draw2D>(*device_);
    still_ = std::make_unique<StillLayer>(*device_);
    Camera::SetScreenSize(device_->GameSize());
}

RenderSystem::~RenderSystem() {
    // Both were built on the device, so they go while its renderer still lives.
    still_.reset();
    draw_.reset();
    device_->Close();
}

RenderDevice& RenderSystem::device() { return *device_; }
Draw2D& RenderSystem::draw() { return *draw_; }

// Render calls through these raw pointers, so a layer has to be removed before it is destroyed.
// Removing one that is not listed does nothing.
void RenderSystem::RemoveScreenLayer(ScreenLayer* layer) { std::erase(layers_, layer); }

void RenderSystem::AddScreenshot(Moment when, std::string file) { shots_.push_back({when, std::move(file), false}); }

void RenderSystem::PlatformEvents(World& world) {
    if (device_->IsOpen() && !device_->IsHeadless()) PumpWindowEvents(world);
    Camera::SetScreenSize(device_->GameSize());
}

void RenderSystem::PumpWindowEvents(World& world) {
    SDL_Renderer* renderer = device_->NativeRenderer();
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    // Mouse events come in window points, the viewport is in output pixels (they differ on
    // high-density screens); touches come as fractions of the window.
    auto outputSize = [&] {
        // Asked anew for each event, since a resize handled earlier in the same queue changes both
        // this size and the viewport.
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        return Vec2{float(w), float(h)};
    };
    auto mouseToGame = [&](int x, int y) {
        int ww = 1, wh = 1;
        if (window) SDL_GetWindowSize(window, &ww, &wh);
        Vec2 out = outputSize();
        // In a 400x800 point window with 800x1600 output pixels, the viewport is 800x1422 at y 89,
        // so mouse (100, 200) becomes output (200, 400) and game (200, 311). The max keeps a
        // zero-sized window from dividing by zero.
        return device_->WindowToGame({x * out.x / float(std::max(ww, 1)), y * out.y / float(std::max(wh, 1))});
    };
    auto touchToGame = [&](float fx, float fy) {
        Vec2 out = outputSize();
        return device_->WindowToGame({fx * out.x, fy * out.y});
    };

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT ||
            (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
            // Only a flag: the rest of the queue is still handled.
            quit_ = true;
            continue;
        }
        // The device comes first, so F11 never reaches Input as a key.
        if (device_->HandleEvent(e)) continue;  // resizes and F11
        if (TrackFocus(e)) continue;
        switch (e.type) {
            case SDL_MOUSEMOTION:
                Input::MouseMove(mouseToGame(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                int button = GameButton(e.button.button);
                if (button >= 0)
                    Input::MouseButton(button, e.type == SDL_MOUSEBUTTONDOWN, mouseToGame(e.button.x, e.button.y));
                break;
            }
            case SDL_MOUSEWHEEL: {
                float steps = e.wheel.preciseY;
                // A flipped wheel reports the opposite sign; negating it gives every wheel the
                // same direction.
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
                Input::MouseWheel(steps);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                TouchPhase phase = e.type == SDL_FINGERDOWN   ? TouchPhase::Began
                                   : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                            : TouchPhase::Moved;
                Input::TouchEvent(FingerNumber(e.tfinger.fingerId), phase, touchToGame(e.tfinger.x, e.tfinger.y));
                break;
            }
            case SDL_KEYDOWN:
                if (!e.key.repeat) Input::Key(SDL_GetKeyName(e.key.keysym.sym));
                break;
            default:
                break;
        }
    }
    // Once the queue is empty: a window shown, hidden and shown again while it opens (as X11
    // reports it) has not gone anywhere.
    world.SetFocus(windowFocused_ && windowShown_);
}

// Only records the two flags, which last between calls; true means the event is used up.
// Maximising counts as shown too, as a minimised window can come back that way.
bool RenderSystem::TrackFocus(const SDL_Event& e) {
    // A phone app goes to the background; a desktop window loses the focus, is minimised or
    // hidden. The game stops listening to the player until they come back.
    if (e.type == SDL_APP_WILLENTERBACKGROUND || e.type == SDL_APP_DIDENTERFOREGROUND) {
        windowShown_ = e.type == SDL_APP_DIDENTERFOREGROUND;
        return true;
    }
    if (e.type != SDL_WINDOWEVENT) return false;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: windowFocused_ = false; return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED: windowFocused_ = true; return true;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: windowShown_ = false; return true;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: windowShown_ = true; return true;
        default: return false;
    }
}

void RenderSystem::Render(World& world) {
    // Cleared before the early returns, so a skipped frame does not repeat the last one's figures.
    report_ = {};
    if (!device_->IsOpen()) return;
    const Vec2 size = device_->GameSize();
    Camera::SetScreenSize(size);
    const GameTime& now = world.time();
    auto due = [&now](const Screenshot& shot) { return !shot.taken && shot.when.DueAtFrameEnd(now); };
    // An empty list has nothing due either, so in this mode such headless frames are skipped as
    // well.
    if (drawOnlyScreenshotFrames_ && device_->IsHeadless() && std::none_of(shots_.begin(), shots_.end(), due)) return;

    Camera* camera = Camera::MainOf(world);
    draw_->ResetStats();
    const Color background = camera ? camera->backgroundColor : kNoCameraBackground;
    device_->BeginFrame(background);
    const Camera2D view = camera ? camera->View() : Camera2D({0, 0}, Camera2D::kDefaultOrthographicSize, size);
    draw_->SetCamera(view);

    // Tree order first, then the drawing order: equal orders keep the order of the scene.
    std::vector<WorldDrawable*> drawables = world.FindObjectsOfType<WorldDrawable>();
    std::erase_if(drawables, [](const WorldDrawable* d) { return !d->enabled(); });
    // Scene order A, B, C with sorting orders 1, 0, 1 draws B, A, C.
    std::stable_sort(drawables.begin(), drawables.end(),
                     [](const WorldDrawable* a, const WorldDrawable* b) { return a->sortingOrder < b->sortingOrder; });
    still_->Draw(drawables, *draw_, view, background);

    for (ScreenLayer* layer : layers_) layer->DrawScreen(world, *draw_, size);

    // Saved before EndFrame, because a window's back buffer cannot be relied on after presenting.
    // SaveScreenshot flushes pending batches itself.
    for (Screenshot& shot : shots_) {
        if (!due(shot)) continue;
        // Set before saving, so a failed save is not tried again every frame.
        shot.taken = true;
        if (device_->SaveScreenshot(shot.file)) LogLine("Screenshot saved: ", shot.file);
    }
    device_->EndFrame();
    // Filled in after EndFrame, which measures the present and wait times.
    report_ = {true, draw_->FrameStats().batches, device_->lastPresentMs(), device_->lastWaitMs(), still_->stillCount()};
}

}  // namespace ct
