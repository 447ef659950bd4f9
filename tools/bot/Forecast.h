#pragma once
// How a car will move over the next few seconds under one plan — drive on, then brake to a stand
// at a chosen moment and stay — and where along its route the map's rules touch it.
#include <cstdint>
#include <limits>
#include <vector>

#include "bot/Box.h"
#include "bot/MapLayout.h"
#include "bot/Route.h"
#include "bot/Sight.h"

namespace ct::bot {

// The time grid of every forecast.
constexpr float kStep = 0.05f;
constexpr int kSteps = 80;  // four seconds ahead
constexpr float kNever = std::numeric_limits<float>::infinity();

struct Span {
    float in = 0, out = 0;  // route distance where the car's body first and last touches an area
    int index = -1;         // the area (or its light, for red areas)
};

// One car as the planner sees it this look.
struct CarCourse {
    const CarSeen* seen = nullptr;
    Route route;
    std::vector<Span> reds;     // index: the light
    std::vector<Span> stops;    // stop areas it has not yet stood in; index: the stop area
    std::vector<Span> signs;    // index: the sign
    std::vector<Span> clear;    // places not to stand in
    std::vector<Span> zones;    // index: the zone
    int8_t priority = -1;       // -1 no sign passed yet, 0 must yield, 1 has priority
    bool fixed = false;         // cannot be tapped though in view: it keeps its command
    bool reachable = false;     // tapPoint is where a tap reaches it alone
    Vec2 tapPoint;
    double age = 0;

    static CarCourse Make(const CarSeen& car, const MapLayout& map, float reach);
};

struct Trajectory {
    float brakeAt = kNever;     // seconds from now; 0 = stand (or stay standing) now
    std::vector<float> s, v;
    std::vector<Box> body;
    std::vector<int8_t> priority;

    static Trajectory Plan(const CarCourse& car, const MapLayout& map, float brakeAt);
};

}  // namespace ct::bot
