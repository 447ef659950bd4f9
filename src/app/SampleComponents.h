#pragma once
// The engine's sample scene: sprites that drive through trigger areas, a counter on screen
// and a button. It shows the engine running before (and beside) the game's own scenes.
#include "platform/core/Component.h"
#include "platform/ui/UIGraphic.h"

namespace ct {

// Drives forward along its heading and comes back in on the other side of the view.
class SampleMover : public Component {
public:
    float speed = 1;
    float wrapAt = 3.5f;
    void Update() override;
};

// Counts the colliders that drive into its trigger area and shows the count.
class SampleAreaCounter : public Component {
public:
    Ref<Text> label;
    std::string prefix = "Cars through: ";
    int count = 0;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
};

// A button's target: counts presses.
class SampleClickCounter : public Component {
public:
    Ref<Text> label;
    int clicks = 0;
    void Clicked();
};

void RegisterSampleComponents();

}  // namespace ct
