#pragma once
// The advertising placeholder's turn in the frame. With the platform events it takes the
// press (its close button, or nothing: no press reaches the game under a showing ad) and
// then lets the ad service run on real time; at render it covers the screen.
#include <memory>

#include "platform/core/Rect.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace ct {

class TextRenderer;

class AdOverlay : public FrameSystem, public ScreenLayer {
public:
    // Without a render system there is no screen: presses pass and nothing is drawn.
    explicit AdOverlay(RenderSystem* render);
    ~AdOverlay() override;
    void PlatformEvents(World& world) override;
    void DrawScreen(World& world, Draw2D& draw, Vec2 imageSize) override;

    // The placeholder's close button on a game image of that size, top right.
    static Rect CloseButton(Vec2 imageSize);

private:
    RenderSystem* render_;
    std::unique_ptr<TextRenderer> text_;  // made on first use: most frames show no ad
};

}  // namespace ct
