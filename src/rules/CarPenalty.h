#pragma once
// The one entry point of every traffic violation: AddPenaltyOnCar(code, car) on the car's
// CarPenalty decides whether it counts (once per code and car in 5 s), charges its points on
// the HUD, plays its sound and vibration and shows the penalty marker on the car.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/scene/Template.h"

namespace ct {

class AudioManager;

// One per code a car has received.
struct penaltyClass {
    Ref<GameObject> penaltyCircle;  // the marker made when the code first hit this car
    double timeAdded = 0;           // game clock when the code was last applied
    std::string code_name;
};

class CarPenalty : public Component {
public:
    static void Register();

    // The same code on the same car counts at most once in this many seconds; a car penalised
    // this recently is not counted at the exit either.
    static constexpr double kRepeatGuard = 5.0;

    // What one code costs and how the game confirms it.
    struct Rule {
        int points;
        const char* sound;  // nullptr: silent
        enum class Buzz { None, Short, Long, Ticking } buzz;
    };
    static Rule RuleFor(const std::string& code);

    TemplateRef penaltyCircle;
    Ref<GameObject> activeCircle;
    std::vector<penaltyClass> active_penalties;

    // The level has ended (the game manager is ending it): rules judge nothing any more.
    static bool LevelOver();

    void Start() override;
    void AddPenaltyOnCar(const std::string& penalty, GameObject* car);
    // A penalty of any code at most 5 s ago.
    bool hasPenalty() const;
    // The first entry of that code, or nullptr.
    penaltyClass* HasPenalty(const std::string& penalty);

private:
    Ref<AudioManager> audio;
};

}  // namespace ct
