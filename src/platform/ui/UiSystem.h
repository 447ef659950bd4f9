#pragma once
// The UI's turn in the frame: routes the pointer to controls (platform-events phase, after
// input is gathered) and draws every canvas (render phase, after the world).
#include <optional>
#include <string>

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
    // Whether a player sees the element: active, not shrunk to nothing, its centre on screen.
    static bool IsShowing(const GameObject& element);
    // Why a player could not press this control at its centre right now, or nothing when a
    // press there reaches it: "inactive", "hidden (scale 0)", "off screen", "covered by PATH",
    // "not interactable", ... (what a script's "click" refuses, and the press-table tests).
    static std::optional<std::string> PressRefusal(World& world, const GameObject& element);
    // The text renderer that UI texts draw with on this drawer (made on first use, remade when
    // the drawer or its device changes).
    static TextRenderer& TextRendererFor(Draw2D& draw);
    // Forgets the pointer's press and drag (a scene change, a test).
    static void ResetPointer();
};

}  // namespace ct
