#pragma once
// The UI's turns in the frame: with the platform events it routes the pointer to the controls
// (after input is gathered and the ad placeholder took its press), and it draws every canvas
// over the world.
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace ct {

class UiLayer : public FrameSystem, public ScreenLayer {
public:
    void PlatformEvents(World& world) override;
    void DrawScreen(World& world, Draw2D& draw, Vec2 imageSize) override;
};

}  // namespace ct
