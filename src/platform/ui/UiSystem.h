#pragma once
// The UI's turn in the frame: routes the pointer to controls (platform-events phase, after
// input is gathered) and draws every canvas (render phase, after the world).
#include <optional>

#include "platform/core/Math.h"

namespace ct {

class World;
class Draw2D;
class GameObject;
class TextRenderer;

struct UiSystem {
    static void ProcessPointer(World& world);
    // After a change of language, every text of the world, shown or not, takes its new words
    // (platform-events phase, after the pointer: a press that changed it shows in that frame).
    static void RefreshTexts(World& world);
    static void Draw(World& world, Draw2D& draw);
    // The topmost UI element under a screen point that takes presses (masks and scroll views
    // respected), or nullptr.
    static GameObject* HitTest(World& world, Vec2 screenPoint);
    // Where a script's "click PATH" presses: the element's centre on screen.
    static std::optional<Vec2> ScreenCenterOf(const GameObject& element);
    // The text renderer that UI texts draw with on this drawer (made on first use, remade when
    // the drawer or its device changes).
    static TextRenderer& TextRendererFor(Draw2D& draw);
    // Forgets the pointer's press and drag (a scene change, a test).
    static void ResetPointer();
};

}  // namespace ct
