#pragma once
// The one entry point of every traffic violation: AddPenaltyOnCar(code, car) on the car's
// CarPenalty decides whether it counts (once per code and car in 5 s), charges its points on
// the HUD, plays its sound and vibration and shows the penalty marker on the car.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Template.h"

namespace ct {

class AudioManager;

// One per code a car has received.
struct penaltyClass {
    Ref<GameObject> penaltyCircle;
    float timeAdded = 0;
    std::string code_name;
};

class CarPenalty : public Component {
public:
    static void Register();

    TemplateRef penaltyCircle;
    Ref<GameObject> activeCircle;
    std::vector<penaltyClass> active_penalties;

    void Start() override;
    void AddPenaltyOnCar(const std::string& penalty, GameObject* car);
    // A penalty of any code less than 5 s ago.
    bool hasPenalty() const;
    // The first entry of that code, or nullptr.
    penaltyClass* HasPenalty(const std::string& penalty);

private:
    Ref<AudioManager> audio;
};

}  // namespace ct
