#pragma once
// The drawing target of the game: a resizable portrait window with the game image letterboxed
// to 9:16 inside it, or, headless, an invisible software target of 540 x 960 pixels. Everything
// is drawn into the game image; the window only adds the black bars around it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Rect.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
union SDL_Event;

namespace ct {

class SpriteAtlas;

class RenderDevice {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;
    static constexpr float kAspect = 9.0f / 16.0f;  // width / height of the game image

    enum class Mode { Windowed, Headless };

    RenderDevice();
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // Opens the window (or the headless target). Returns false, with a log line, on failure.
    bool Open(Mode mode, int width = kDefaultWidth, int height = kDefaultHeight);
    void Close();
    bool IsOpen() const { return renderer_ != nullptr; }
    bool IsHeadless() const { return mode_ == Mode::Headless; }

    // True when presenting waits for the display; otherwise EndFrame holds frames at 60 per second.
    bool HasVsync() const { return vsync_; }

    // Window resizes and F11 (desktop full screen). Returns true when the event was used.
    bool HandleEvent(const SDL_Event& event);
    void ToggleFullscreen();

    // Clears the game image; drawing goes to it until EndFrame.
    void BeginFrame(Color clear);
    // Draws pending batches, puts the game image into the window and presents.
    void EndFrame();
    // Of the last EndFrame: milliseconds in SDL's present, and asleep holding 60 per second.
    double lastPresentMs() const { return lastPresentMs_; }
    double lastWaitMs() const { return lastWaitMs_; }
    // Writes the game image as drawn so far (after EndFrame: the last finished frame) as PNG.
    bool SaveScreenshot(const std::string& path);

    // One pixel of the game image as drawn so far (tests and tools check drawings with it).
    Color ReadPixel(int x, int y);

    // Where the game image sits in the window, in window pixels.
    Rect GameViewport() const { return viewport_; }
    // Pixel size of the game image.
    Vec2 GameSize() const { return {float(gameWidth_), float(gameHeight_)}; }
    // Window mouse coordinates to game-image pixels (outside the image gives values outside it).
    Vec2 WindowToGame(Vec2 windowPx) const { return WindowToGame(windowPx, viewport_, GameSize()); }

    // The largest 9:16 rectangle centred in a window of that size, in whole pixels.
    static Rect LetterboxViewport(int windowWidth, int windowHeight);
    static Vec2 WindowToGame(Vec2 windowPx, const Rect& viewport, Vec2 gameSize);

    // Drawers that batch register here so their geometry reaches the image before present
    // and screenshots. The id removes the hook again.
    int AddFlushHook(std::function<void()> flush);
    void RemoveFlushHook(int id);
    void FlushPending();

    // For the drawing layer only (game code never sees SDL).
    SDL_Renderer* NativeRenderer() const { return renderer_; }
    // A colour as the renderer takes it: each channel clamped to 0..1 and rounded to a byte.
    struct ColorBytes {
        std::uint8_t r, g, b, a;
    };
    static ColorBytes BytesOf(Color c) {  // inline: Draw2D converts every vertex's colour
        auto byte = [](float v) { return std::uint8_t(Clamp01(v) * 255.0f + 0.5f); };
        return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    }
    // The colour the renderer clears and fills with from here on (of whatever it draws into).
    void SetDrawColor(Color c);
    // The pages this renderer draws sprites from (made on first use; nullptr while closed).
    SpriteAtlas* Atlas();
    // Drawing goes to the game image again (after drawing into a texture of one's own).
    void DrawToGameImage();
    // A number that names this renderer for as long as it lives; textures made for it carry it.
    std::uint64_t RendererId() const { return rendererId_; }
    static bool IsRendererAlive(std::uint64_t id);

private:
    bool OpenHeadless(int width, int height);
    bool OpenWindowed(int width, int height);
    // A window's first draws of each kind and its first present cost far more than later ones
    // (the driver makes its shaders and the textures' storage then): one of each now, out of
    // sight, and a black present, while the game is still loading.
    void DrawFirstFrames();
    void UpdateViewport();
    void LimitFrameRate();

    Mode mode_ = Mode::Headless;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* headlessSurface_ = nullptr;  // the headless game image
    SDL_Texture* gameTarget_ = nullptr;       // the windowed game image
    bool vsync_ = false;
    bool fullscreen_ = false;
    int gameWidth_ = kDefaultWidth, gameHeight_ = kDefaultHeight;
    Rect viewport_{0, 0, float(kDefaultWidth), float(kDefaultHeight)};
    std::uint64_t rendererId_ = 0;
    std::uint64_t lastPresentTicks_ = 0;
    double lastPresentMs_ = 0;
    double lastWaitMs_ = 0;
    struct FlushHook {
        int id;
        std::function<void()> flush;
    };
    std::vector<FlushHook> flushHooks_;
    std::unique_ptr<SpriteAtlas> atlas_;
    int nextHookId_ = 1;
};

}  // namespace ct
