#pragma once
// Draws the frame: world drawables through the main camera, then the screen layers on top (the
// UI canvases, the advertising placeholder), in the order they were added. Owns the render
// device in windowed and headless runs; takes the screenshots that --screenshot asks for.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Moment.h"
#include "platform/core/World.h"

union SDL_Event;

namespace ct {

class RenderDevice;
class Draw2D;
class StillLayer;

// Something drawn in screen space over the world, after it.
class ScreenLayer {
public:
    virtual ~ScreenLayer() = default;
    virtual void DrawScreen(World& world, Draw2D& draw, Vec2 imageSize) = 0;
};

class RenderSystem : public FrameSystem {
public:
    struct Screenshot {
        Moment when;
        std::string file;
        bool taken = false;
    };
    RenderSystem(bool headless, int width = 540, int height = 960);
    ~RenderSystem() override;
    void Render(World& world) override;
    void PlatformEvents(World& world) override;  // window events (resize, F11, focus, close)

    // What the last Render did, for the frame log.
    struct FrameReport {
        bool drawn = false;
        int batches = 0;         // geometry calls sent to the renderer
        double presentMs = 0;    // in SDL's present
        double waitMs = 0;       // asleep to hold 60 frames per second
        int still = 0;           // world drawables that came from the still picture
    };
    const FrameReport& lastFrame() const { return report_; }

    // Saves the frame drawn at that moment (game seconds, a frame, or real seconds).
    void AddScreenshot(Moment when, std::string file);
    void AddScreenshot(double gameTime, std::string file) { AddScreenshot(Moment{Moment::Clock::Game, gameTime}, std::move(file)); }
    // Layers draw in the order added; a layer must outlive the render system or be removed.
    void AddScreenLayer(ScreenLayer* layer) { layers_.push_back(layer); }
    void RemoveScreenLayer(ScreenLayer* layer);
    // Headless runs may draw only the frames a screenshot saves (drawing is most of a headless
    // frame's cost). Off by default: every frame is drawn.
    void SetDrawOnlyScreenshotFrames(bool on) { drawOnlyScreenshotFrames_ = on; }
    bool quitRequested() const { return quit_; }
    RenderDevice& device();
    Draw2D& draw();
    StillLayer& still() { return *still_; }

private:
    void PumpWindowEvents(World& world);
    // Follows the window's focus and visibility; true for an event that may change them.
    bool TrackFocus(const ::SDL_Event& event);

    std::unique_ptr<RenderDevice> device_;
    std::unique_ptr<Draw2D> draw_;
    std::unique_ptr<StillLayer> still_;
    std::vector<ScreenLayer*> layers_;
    std::vector<Screenshot> shots_;
    bool quit_ = false;
    bool drawOnlyScreenshotFrames_ = false;
    FrameReport report_;
    bool windowFocused_ = true;  // until the window says otherwise (a window manager may never)
    bool windowShown_ = true;
};

}  // namespace ct
