#pragma once
// The input's turn in the frame: opens the frame's input (clearing last frame's down and up
// flags) at the start of the platform-events phase and closes it in the render phase, so that
// whatever arrives between frames counts for the next one. Add it before every other system
// that feeds or reads input (the script, the render system's event pump, the UI).
#include "platform/core/World.h"

namespace ct {

class InputSystem : public FrameSystem {
public:
    InputSystem();
    ~InputSystem() override;
    void PlatformEvents(World& world) override;
    void Render(World& world) override;
};

}  // namespace ct
