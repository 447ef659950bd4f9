#pragma once
// One signal head. On its own it cycles red -> yellow -> green -> yellow -> red with the
// durations authored per light; a TrafficLightSystem may drive its colour as well, and whoever
// writes the colour last decides. Pedestrian crossings read `color` and `currentCooldown`.
// Every change of colour is a "light" game event.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/render/Sprite.h"

namespace ct {

class SpriteRenderer;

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

    // Shows colour `c`; `by` names who changed it for the "light" event ("controller", "cycle").
    // A colour given before the light's own start holds over its initialColor: a controller
    // may start before its lights do.
    void SetColor(int c, const char* by);

    void Start() override;
    void Update() override;
    Routine work();

private:
    bool colorGiven_ = false;  // SetColor ran before Start
    bool started_ = false;
    Ref<SpriteRenderer> renderer_;  // the picture the frame step sets, found once
};

}  // namespace ct
