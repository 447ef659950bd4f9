#pragma once
// The penalty marker: a ring that grows around the offending car, pulses while it follows the
// car and turns, then shrinks away. In its middle one illustration of the violation (a red
// light, a stop sign ...) stays upright while the ring turns.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace ct {

class PenaltyCircle : public Component {
public:
    static void Register();

    // The pulse always runs between these scales, whatever minSize is.
    static constexpr float kPulseLow = 0.5f;
    static constexpr float kPulseHigh = 1.0f;
    static constexpr float kGone = 0.01f;

    std::vector<Ref<GameObject>> penalty_illustrations;  // children named after the pictures, hidden
    Ref<GameObject> car;                                  // followed by position, not parented
    Ref<GameObject> thisPenalty;                          // the picture shown
    float animDuration = 3;                               // seconds of pulsing left
    float minSize = 0.6f;
    float scaleSpeed = 0.3f;
    float rotationPerSecond = 180;

    // The picture of a penalty code; an unknown code looks for a picture of its own name.
    static std::string IllustrationFor(const std::string& code);

    void SetPenalty(const std::string& penalty);
    Routine circleAnim();
};

}  // namespace ct
