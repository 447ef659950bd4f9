#pragma once
// One signal head. On its own it cycles red -> yellow -> green -> yellow -> red with the
// durations authored per light; a TrafficLightSystem may drive its colour as well, and whoever
// writes `color` last decides. Pedestrian crossings read `color` and `currentCooldown`.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/render/Sprite.h"

namespace ct {

class TrafficLight : public Component {
public:
    enum Colour { kGreen = 0, kYellow = 1, kRed = 2 };

    std::array<Sprite, 3> states;         // picture per colour
    int color = kGreen;
    std::array<float, 3> times{0, 0, 0};  // seconds per colour: green, yellow, red
    int initialColor = kGreen;
    // Seconds left of the own cycle's green or red phase; below 0 once it ran out. The yellow
    // phase is not counted in it.
    float currentCooldown = 0;

    static void Register();

    void Start() override;
    void Update() override;
    Routine work();
};

}  // namespace ct
