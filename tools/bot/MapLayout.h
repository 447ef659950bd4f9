#pragma once
// The parts of a level's map that a player reads once and keeps in mind: where the lights stop
// cars, the stop areas, the priority and yield signs, the speed zones, the places a car must not
// stand in (junctions, zebras, railway), which light lets people over which zebra, and the part
// of the view the HUD leaves free for taps.
#include <vector>

#include "bot/Box.h"
#include "platform/core/Handle.h"

namespace ct {
class GameObject;
class PedestrianNode;
class TrafficLight;
class World;
}  // namespace ct

namespace ct::bot {

struct RedArea {
    Box box;
    int light = -1;  // index in MapLayout::lights
};

struct SignArea {
    Box box;
    bool priority = false;  // priority marker (true) or yield marker
};

struct SpeedZone {
    Box box;
    float bonus = 0;  // the most a car can get there
};

// People waiting to walk to `farSide` go when light `light` is red for the cars.
struct ZebraGuard {
    Ref<PedestrianNode> farSide;
    int light = -1;
};

struct MapLayout {
    std::vector<Ref<TrafficLight>> lights;
    std::vector<RedArea> redAreas;
    std::vector<Box> stopAreas;
    std::vector<SignArea> signs;
    std::vector<SpeedZone> zones;
    std::vector<Box> keepClear;     // junction squares, zebras, railway tracks
    std::vector<ZebraGuard> guards;
    // The view: what the camera shows, and the line under the HUD's top panel.
    Vec2 viewMin, viewMax;
    float hudBottom = 0;

    static MapLayout Read(World& world, GameObject& map);
    bool Tappable(Vec2 p, float room = 0.05f) const;
    bool Visible(const Box& b) const;
    int LightIndex(const TrafficLight* light) const;
};

}  // namespace ct::bot
