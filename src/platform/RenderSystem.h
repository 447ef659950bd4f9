#pragma once
// Draws the frame: world drawables through the main camera, then every UI canvas on top, then
// the advertising placeholder when an ad is showing. Owns the render device in windowed and
// headless runs; takes the screenshots that --screenshot asks for.
#include <memory>
#include <string>
#include <vector>

#include "World.h"

namespace ct {

class RenderDevice;
class Draw2D;
class TextRenderer;

class RenderSystem : public FrameSystem {
public:
    struct Screenshot {
        double gameTime;
        std::string file;
        bool taken = false;
    };
    RenderSystem(bool headless, int width = 540, int height = 960);
    ~RenderSystem() override;
    void Render(World& world) override;
    void PlatformEvents(World& world) override;  // window events (resize, F11, close)

    void AddScreenshot(double gameTime, std::string file);
    // Headless runs may draw only the frames a screenshot saves (drawing is most of a headless
    // frame's cost). Off by default: every frame is drawn.
    void SetDrawOnlyScreenshotFrames(bool on) { drawOnlyScreenshotFrames_ = on; }
    bool quitRequested() const { return quit_; }
    RenderDevice& device();
    Draw2D& draw();

private:
    void PumpWindowEvents();

    std::unique_ptr<RenderDevice> device_;
    std::unique_ptr<Draw2D> draw_;
    std::unique_ptr<TextRenderer> text_;  // the ad placeholder's lines
    std::vector<Screenshot> shots_;
    bool quit_ = false;
    bool drawOnlyScreenshotFrames_ = false;
};

}  // namespace ct
