#include "platform/render/RenderDevice.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>

#include "platform/core/Log.h"
#include "platform/render/SpriteAtlas.h"

namespace ct {
namespace {

#ifdef __EMSCRIPTEN__
// In the browser a change of drawing target makes WebGL wait for the GPU (SDL checks the new
// target's completeness, a round trip to the GPU process that costs a good part of a frame), so
// the game image is drawn straight into its place in the page's canvas, through the viewport.
constexpr bool kDrawsThroughImage = false;
#else
constexpr bool kDrawsThroughImage = true;
#endif

// Renderers alive in this process, so that textures cached in sprites and text never outlive
// the renderer that owns them (SDL frees a renderer's textures with it).
// Never destroyed: cached sprites may be released during static destruction and still ask.
struct RendererRegistry {
    std::mutex mutex;
    std::set<std::uint64_t> alive;
    std::uint64_t nextId = 1;
};

RendererRegistry& Registry() {
    static auto* registry = new RendererRegistry;
    return *registry;
}

std::uint64_t RegisterRenderer() {
    auto& r = Registry();
    std::lock_guard lock(r.mutex);
    std::uint64_t id = r.nextId++;
    r.alive.insert(id);
    return id;
}

void UnregisterRenderer(std::uint64_t id) {
    auto& r = Registry();
    std::lock_guard lock(r.mutex);
    r.alive.erase(id);
}

constexpr std::uint64_t kFrameMs = 1000 / 60;

}  // namespace

bool RenderDevice::IsRendererAlive(std::uint64_t id) {
    auto& r = Registry();
    std::lock_guard lock(r.mutex);
    return r.alive.count(id) != 0;
}

RenderDevice::RenderDevice() = default;
RenderDevice::~RenderDevice() { Close(); }

Rect RenderDevice::LetterboxViewport(int windowWidth, int windowHeight) {
    if (windowWidth <= 0 || windowHeight <= 0) return {};
    // Fit the height first; if the window is too narrow for that, fit the width.
    int h = windowHeight;
    int w = int(std::lround(h * kAspect));
    if (w > windowWidth) {
        w = windowWidth;
        h = int(std::lround(w / kAspect));
    }
    return {float((windowWidth - w) / 2), float((windowHeight - h) / 2), float(w), float(h)};
}

Vec2 RenderDevice::WindowToGame(Vec2 windowPx, const Rect& viewport, Vec2 gameSize) {
    if (viewport.IsEmpty()) return {};
    return {(windowPx.x - viewport.x) * gameSize.x / viewport.w,
            (windowPx.y - viewport.y) * gameSize.y / viewport.h};
}

bool RenderDevice::Open(Mode mode, int width, int height) {
    Close();
    mode_ = mode;
    bool ok = mode == Mode::Headless ? OpenHeadless(width, height) : OpenWindowed(width, height);
    if (!ok) {
        Close();
        return false;
    }
    rendererId_ = RegisterRenderer();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (mode == Mode::Windowed) DrawFirstFrames();
    lastPresentTicks_ = SDL_GetTicks64();
    return true;
}

bool RenderDevice::OpenHeadless(int width, int height) {
    // Events and timers still want a video subsystem; the offscreen driver never shows a window.
    // Headless must never reach a display, whatever SDL_VIDEODRIVER says.
    for (const char* driver : {"offscreen", "dummy"}) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            videoStarted_ = true;
            break;
        }
    }
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!videoStarted_) LogLine("Headless video driver unavailable: ", SDL_GetError());

    gameWidth_ = width;
    gameHeight_ = height;
    headlessSurface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!headlessSurface_) {
        LogLine("Cannot create the headless image: ", SDL_GetError());
        return false;
    }
    renderer_ = SDL_CreateSoftwareRenderer(headlessSurface_);
    if (!renderer_) {
        LogLine("Cannot create the software renderer: ", SDL_GetError());
        return false;
    }
    viewport_ = {0, 0, float(width), float(height)};
    vsync_ = false;
    return true;
}

bool RenderDevice::OpenWindowed(int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        LogLine("Cannot start video: ", SDL_GetError());
        return false;
    }
    videoStarted_ = true;
    // Sprites are drawn smaller than their art: filter them.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    Uint32 flags = SDL_WINDOW_RESIZABLE;
#ifdef __EMSCRIPTEN__
    // The window is the page's canvas: its size comes from the page (the whole screen), and
    // the game image is drawn in the screen's own pixels, sharp on high-density screens.
    flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    window_ = SDL_CreateWindow("Crosstown", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        LogLine("Cannot open the window: ", SDL_GetError());
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                                    SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) {
        LogLine("Cannot create a renderer: ", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    LogLine("Renderer ", info.name, vsync_ ? " with vsync" : " without vsync (frames held at 60 per second)");
    UpdateViewport();
    return kDrawsThroughImage ? gameTarget_ != nullptr : true;
}

void RenderDevice::DrawFirstFrames() {
    // A sprite page, a pixel uploaded to it, a sprite drawn from it and a shape into the game
    // image, the image put in the window: what every frame does.
    SpriteAtlas* atlas = Atlas();
    atlas->Prepare();
    SDL_Surface* pixel = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    const SpriteTexture sprite = pixel ? atlas->Add(pixel) : SpriteTexture{};
    if (pixel) SDL_FreeSurface(pixel);
    BeginFrame({0, 0, 0, 1});
    const SDL_Color white{255, 255, 255, 255};
    const SDL_Vertex triangle[3] = {{{0, 0}, white, {sprite.u0, sprite.v0}},
                                    {{8, 0}, white, {sprite.u1, sprite.v0}},
                                    {{0, 8}, white, {sprite.u0, sprite.v1}}};
    if (sprite) SDL_RenderGeometry(renderer_, sprite.texture, triangle, 3, nullptr, 0);
    SDL_RenderGeometry(renderer_, nullptr, triangle, 3, nullptr, 0);
    SDL_RenderFlush(renderer_);
    // Then the frame the player sees while the game loads: black.
    BeginFrame({0, 0, 0, 1});
    EndFrame();
}

SpriteAtlas* RenderDevice::Atlas() {
    if (!renderer_) return nullptr;
    if (!atlas_) atlas_ = std::make_unique<SpriteAtlas>(renderer_);
    return atlas_.get();
}

void RenderDevice::DrawToGameImage() {
    if (renderer_) SDL_SetRenderTarget(renderer_, gameTarget_);
}

void RenderDevice::Close() {
    atlas_.reset();  // its pages belong to the renderer about to go
    if (rendererId_) UnregisterRenderer(rendererId_);
    rendererId_ = 0;
    if (gameTarget_) SDL_DestroyTexture(gameTarget_);
    gameTarget_ = nullptr;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (headlessSurface_) SDL_FreeSurface(headlessSurface_);
    headlessSurface_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
    fullscreen_ = false;
}

void RenderDevice::UpdateViewport() {
    if (!window_ || !renderer_) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    viewport_ = LetterboxViewport(w, h);
    int gw = std::max(1, int(viewport_.w)), gh = std::max(1, int(viewport_.h));
    if (!kDrawsThroughImage) {
        gameWidth_ = gw;
        gameHeight_ = gh;
        return;
    }
    if (gameTarget_ && gw == gameWidth_ && gh == gameHeight_) return;
    // The game image is drawn at the size it is shown, so text and lines stay sharp.
    if (gameTarget_) SDL_DestroyTexture(gameTarget_);
    gameTarget_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, gw, gh);
    if (!gameTarget_) {
        LogLine("Cannot create the game image ", gw, "x", gh, ": ", SDL_GetError());
        return;
    }
    gameWidth_ = gw;
    gameHeight_ = gh;
}

bool RenderDevice::HandleEvent(const SDL_Event& event) {
    if (!window_) return false;
    if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                          event.window.event == SDL_WINDOWEVENT_RESIZED)) {
        UpdateViewport();
        return true;
    }
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
        ToggleFullscreen();
        return true;
    }
    return false;
}

void RenderDevice::ToggleFullscreen() {
    if (!window_) return;
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    UpdateViewport();
}

void RenderDevice::SetDrawColor(Color c) {
    const ColorBytes b = BytesOf(c);
    SDL_SetRenderDrawColor(renderer_, b.r, b.g, b.b, b.a);
}

void RenderDevice::BeginFrame(Color clear) {
    if (!renderer_) return;
    if (gameTarget_) SDL_SetRenderTarget(renderer_, gameTarget_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    const bool direct = window_ && !kDrawsThroughImage;
    if (direct) {
        // The bars around the game image, then the image's own place in the window, which all
        // drawing and clipping are relative to from here on.
        SDL_RenderSetViewport(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        const SDL_Rect image{int(viewport_.x), int(viewport_.y), gameWidth_, gameHeight_};
        SDL_RenderSetViewport(renderer_, &image);
    }
    SetDrawColor(clear);
    if (direct) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer_, nullptr);  // the whole viewport
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    } else {
        SDL_RenderClear(renderer_);
    }
}

int RenderDevice::AddFlushHook(std::function<void()> flush) {
    int id = nextHookId_++;
    flushHooks_.push_back({id, std::move(flush)});
    return id;
}

void RenderDevice::RemoveFlushHook(int id) {
    std::erase_if(flushHooks_, [id](const FlushHook& h) { return h.id == id; });
}

void RenderDevice::FlushPending() {
    for (auto& hook : flushHooks_) hook.flush();
    if (renderer_) SDL_RenderFlush(renderer_);
}

void RenderDevice::EndFrame() {
    if (!renderer_) return;
    FlushPending();
    if (gameTarget_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_Rect dst{int(viewport_.x), int(viewport_.y), int(viewport_.w), int(viewport_.h)};
        SDL_RenderCopy(renderer_, gameTarget_, nullptr, &dst);
    }
    // SDL reads finger positions relative to the viewport in force when they come, between
    // frames: that is the whole window, as the input expects.
    if (window_ && !kDrawsThroughImage) SDL_RenderSetViewport(renderer_, nullptr);
    const std::uint64_t beforePresent = SDL_GetPerformanceCounter();
    SDL_RenderPresent(renderer_);
    const std::uint64_t afterPresent = SDL_GetPerformanceCounter();
    if (!IsHeadless() && !vsync_) LimitFrameRate();
    const double ticksPerMs = double(SDL_GetPerformanceFrequency()) / 1000.0;
    lastPresentMs_ = double(afterPresent - beforePresent) / ticksPerMs;
    lastWaitMs_ = double(SDL_GetPerformanceCounter() - afterPresent) / ticksPerMs;
    lastPresentTicks_ = SDL_GetTicks64();
}

void RenderDevice::LimitFrameRate() {
    std::uint64_t elapsed = SDL_GetTicks64() - lastPresentTicks_;
    if (elapsed < kFrameMs) SDL_Delay(Uint32(kFrameMs - elapsed));
}

Color RenderDevice::ReadPixel(int x, int y) {
    if (!renderer_ || x < 0 || y < 0 || x >= gameWidth_ || y >= gameHeight_) return {0, 0, 0, 0};
    FlushPending();
    Uint32 pixel = 0;
    SDL_Rect one{x, y, 1, 1};
    if (window_ && !kDrawsThroughImage) {
        // Reading takes window coordinates.
        one.x += int(viewport_.x);
        one.y += int(viewport_.y);
    }
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (gameTarget_) SDL_SetRenderTarget(renderer_, gameTarget_);
    // Reading ignores the clip rectangle, but the renderer's viewport must be the whole image.
    int rc = SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    if (gameTarget_) SDL_SetRenderTarget(renderer_, previous);
    if (rc != 0) return {0, 0, 0, 0};
    return {float((pixel >> 16) & 0xff) / 255.0f, float((pixel >> 8) & 0xff) / 255.0f, float(pixel & 0xff) / 255.0f,
            float(pixel >> 24) / 255.0f};
}

bool RenderDevice::SaveScreenshot(const std::string& path) {
    if (!renderer_) {
        LogLine("Screenshot ", path, ": nothing is open");
        return false;
    }
    FlushPending();
    int result = -1;
    if (headlessSurface_) {
        result = IMG_SavePNG(headlessSurface_, path.c_str());
    } else if (gameTarget_ || !kDrawsThroughImage) {
        SDL_Surface* copy =
            SDL_CreateRGBSurfaceWithFormat(0, gameWidth_, gameHeight_, 32, SDL_PIXELFORMAT_ARGB8888);
        if (copy) {
            SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
            if (gameTarget_) SDL_SetRenderTarget(renderer_, gameTarget_);
            // Without a game image, the image's place in the window (reading takes window
            // coordinates).
            SDL_Rect image{0, 0, gameWidth_, gameHeight_};
            if (!gameTarget_) image = {int(viewport_.x), int(viewport_.y), gameWidth_, gameHeight_};
            if (SDL_RenderReadPixels(renderer_, &image, SDL_PIXELFORMAT_ARGB8888, copy->pixels, copy->pitch) == 0)
                result = IMG_SavePNG(copy, path.c_str());
            if (gameTarget_) SDL_SetRenderTarget(renderer_, previous);
            SDL_FreeSurface(copy);
        }
    }
    if (result != 0) LogLine("Screenshot ", path, " failed: ", SDL_GetError());
    return result == 0;
}

}  // namespace ct
