#pragma once
// One look at the moving parts of a level, as a player sees them: the cars in view (where they
// are, how fast, where they are heading, which ones the player has stopped), the lights, the
// people (where they walk, who waits at a red crossing) and the trains.
#include <functional>
#include <string>
#include <vector>

#include "bot/Box.h"
#include "bot/MapLayout.h"
#include "platform/core/Handle.h"

namespace ct {
class CarController;
class CarDrive;
class Pedestrian;
class Train;
class World;
}  // namespace ct

namespace ct::bot {

struct CarSeen {
    Ref<CarController> car;
    const CarDrive* drive = nullptr;
    std::string name;
    Box body;
    Box touch;            // where a tap reaches it
    float speed = 0;
    float top = 0;        // the speed it accelerates to now (cruise plus any zone bonus)
    float cruise = 0;
    float accel = 0;      // units per second per second
    float brake = 0;
    bool stopped = false; // the player's command
    bool inView = false;  // some of it is in the part of the view the HUD leaves free
};

struct PersonSeen {
    Vec2 position;
    Vec2 destination;
    std::vector<Vec2> onwards;  // where it may walk after the destination
    float speed = 0;
    bool held = false;          // waiting for the cars' red at a lit zebra
    int heldBy = -1;            // the light that lets it go
};

struct TrainSeen {
    std::vector<Box> carriages;
    Vec2 velocity;
};

struct Sight {
    double time = 0;
    std::vector<CarSeen> cars;
    std::vector<int> lightColours;
    std::vector<PersonSeen> people;
    std::vector<TrainSeen> trains;

    // `trainsBefore`: last look's carriage centres per train, to see which way trains move.
    // Cars come into sight when they enter the view; one the player has seen is kept in mind
    // after it drives out of it (`known`), until it is gone.
    static Sight Look(World& world, const MapLayout& map, const std::vector<Vec2>& trainsBefore, double dt,
                      const std::function<bool(const std::string&)>& known);
    std::vector<Vec2> TrainPositions() const;
};

}  // namespace ct::bot
