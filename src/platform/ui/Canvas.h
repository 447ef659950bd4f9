#pragma once
// The root of a UI tree: scales the 720 x 1280 reference canvas to the game image, draws its
// elements on top of the world in tree order, and routes presses to buttons, toggles and
// scroll views (the topmost element that is hit and accepts presses).
#include "platform/core/Component.h"
#include "platform/core/Rect.h"

namespace ct {

class Canvas : public Component {
public:
    static constexpr float kReferenceWidth = 720;
    static constexpr float kReferenceHeight = 1280;
    int sortingOrder = 0;

    // Game-image pixels per canvas unit.
    static float Scale();
    // Canvas units (origin bottom-left, y up) → game-image pixels (origin top-left, y down).
    static Vec2 CanvasToScreen(Vec2 canvasPoint);
    static Vec2 ScreenToCanvas(Vec2 screenPoint);
    // A canvas rectangle (origin bottom-left, y up) as game-image pixels (top-left, y down).
    static Rect CanvasRectToScreen(const Rect& canvasRect);

    // The pixel size of the game image the canvas is scaled to (540 x 960 until told).
    static void SetGameSize(Vec2 pixels);
    static Vec2 GameSize();
};

}  // namespace ct
