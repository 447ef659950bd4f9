#pragma once
// The pointer, touches and keys as game code reads them, once per frame. Mouse button 0,
// touch screens and scripted presses all arrive here; nothing can tell them apart.
// Screen points are game-image pixels: origin top-left, y down.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace ct {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Game code.
    static bool GetMouseButtonDown(int button);  // went down this frame
    static bool GetMouseButton(int button);      // held
    static bool GetMouseButtonUp(int button);    // went up this frame
    static Vec2 mousePosition();
    static float mouseScrollDelta();             // wheel steps this frame (up positive)
    static int touchCount();
    static Touch GetTouch(int index);
    static bool GetKeyDown(const std::string& name);  // SDL key names: "Escape", "Space", "P"
    static const std::vector<std::string>& KeysDown();  // this frame's, in the order they came
    // A press began this frame, by mouse button 0 or the first touch; and where.
    static bool PressBegan();
    static Vec2 PressPosition();

    // Engine side. A frame's input is gathered during its platform-events phase, between
    // BeginFrame and EndFrame; events that arrive between frames count for the next frame.
    static void BeginFrame();
    static void EndFrame();
    static void MouseButton(int button, bool down, Vec2 screen);
    static void MouseMove(Vec2 screen);
    static void MouseWheel(float steps);
    static void TouchEvent(int fingerId, TouchPhase phase, Vec2 screen);
    static void Key(const std::string& name);
    // A whole tap: down now, up at the next frame (what a script's tap does).
    static void InjectTap(Vec2 screen);
    // Something full-screen (the ad placeholder) took this frame's press: the game does not see
    // it begin.
    static void ConsumePress();
    static void Reset();
};

}  // namespace ct
