#pragma once
// A trigger area before a junction that switches a car's turn signals: on, to the direction
// of the next turn on the car's route within `DeepLevel` paths, or off.
#include <optional>

#include "platform/core/Component.h"

namespace ct {

class CarDrive;

class TurnCarsSignals : public Component {
public:
    bool ON = true;      // the area switches signals on (true) or off (false)
    int DeepLevel = 1;   // how many paths ahead it looks for a turn

    static void Register();
    void OnTriggerEnter(Collider& other) override;

    // The signal a car driving `drive`'s route should show after this area; none to leave
    // its signals as they are.
    std::optional<int> SignalFor(const CarDrive& drive) const;
};

}  // namespace ct
