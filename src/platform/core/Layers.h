#pragma once
// The physics layers of the game. Which layers meet is one table, in PhysicsLayers.cpp.
#include <string>
#include <string_view>

namespace ct {

enum class Layer : int {
    Default = 0,
    Car = 1,          // a car's solid "body" collider
    CarSensor = 2,    // the look-ahead area in front of a car
    CarTouch = 3,     // the tap area of a car: meets nothing, only point-tested
    MapArea = 4,      // trigger areas of a map (entries, exits, lights, stop signs, zones ...)
    Pedestrian = 5,
    Train = 6,
    UI = 7,
    Count = 8
};

// "Car" → 1; -1 for an unknown name.
int LayerFromName(std::string_view name);
const char* LayerName(int layer);
constexpr int LayerBit(Layer l) { return 1 << static_cast<int>(l); }

}  // namespace ct
