#include "bot/Forecast.h"

#include <algorithm>
#include <cmath>

#include "traffic/CarDrive.h"

namespace ct::bot {

namespace {

constexpr float kProbe = 0.03f;        // spacing of the route probes for the rules' areas
constexpr float kFrame = 1.0f / 60.0f;  // a tap acts from the frame after it

Box BodyAt(const CarCourse& car, float s) {
    return Box{car.route.PointAt(s), car.route.DirectionAt(s), car.seen->body.half};
}

// Where along the route (up to `reach`) the car's body touches `area`.
bool SpanOf(const CarCourse& car, const Box& area, float reach, Span& out) {
    const float r = car.seen->body.half.y + car.seen->body.half.x + area.half.x + area.half.y;
    bool touched = false;
    for (float s = 0; s <= reach; s += kProbe) {
        const Vec2 p = car.route.PointAt(s);
        const Vec2 d = p - area.center;
        if (d.x * d.x + d.y * d.y > r * r) {
            if (touched) break;
            continue;
        }
        if (Overlap(BodyAt(car, s), area)) {
            if (!touched) out.in = s;
            out.out = s + kProbe;
            touched = true;
        } else if (touched) {
            break;
        }
    }
    return touched;
}

}  // namespace

CarCourse CarCourse::Make(const CarSeen& car, const MapLayout& map, float reach) {
    CarCourse c;
    c.seen = &car;
    c.route = Route::Ahead(*car.drive, car.body.center, 6.0f);
    reach = std::min(reach, c.route.length());
    Span span;
    for (const RedArea& a : map.redAreas)
        if (SpanOf(c, a.box, reach, span)) span.index = a.light, c.reds.push_back(span);
    for (size_t i = 0; i < map.stopAreas.size(); ++i)
        if (SpanOf(c, map.stopAreas[i], reach, span)) span.index = int(i), c.stops.push_back(span);
    for (size_t i = 0; i < map.signs.size(); ++i)
        if (SpanOf(c, map.signs[i].box, reach, span)) span.index = int(i), c.signs.push_back(span);
    for (size_t i = 0; i < map.keepClear.size(); ++i)
        if (SpanOf(c, map.keepClear[i], reach, span)) span.index = int(i), c.clear.push_back(span);
    for (size_t i = 0; i < map.zones.size(); ++i)
        if (SpanOf(c, map.zones[i].box, reach, span)) span.index = int(i), c.zones.push_back(span);
    auto byIn = [](const Span& a, const Span& b) { return a.in < b.in; };
    std::sort(c.signs.begin(), c.signs.end(), byIn);
    std::sort(c.zones.begin(), c.zones.end(), byIn);
    return c;
}

Trajectory Trajectory::Plan(const CarCourse& car, const MapLayout& map, float brakeAt) {
    Trajectory t;
    t.brakeAt = brakeAt;
    t.s.reserve(kSteps);
    t.v.reserve(kSteps);
    t.body.reserve(kSteps);
    t.priority.reserve(kSteps);
    const CarSeen& c = *car.seen;
    // A tap at a look acts from the frame after it: the frame it lands in still runs the
    // command the car had. A planned stop at brakeAt is a tap then.
    const bool goNow = brakeAt > 0;
    const float switchAt = brakeAt + kFrame;
    float s = 0, v = c.speed, top = c.top;
    int8_t priority = car.priority;
    size_t sign = 0, zone = 0;
    for (int j = 0; j < kSteps; ++j) {
        const float time = float(j) * kStep;
        while (sign < car.signs.size() && car.signs[sign].in <= s)
            priority = map.signs[size_t(car.signs[sign++].index)].priority ? 1 : 0;
        while (zone < car.zones.size() && car.zones[zone].in <= s)
            top = c.cruise + map.zones[size_t(car.zones[zone++].index)].bonus;
        t.s.push_back(s);
        t.v.push_back(v);
        t.body.push_back(BodyAt(car, s));
        t.priority.push_back(priority);
        // The step from `time` to the next: the first frame of a change still runs the old command.
        for (float sub = 0; sub < kStep - 1e-6f; sub += kFrame) {
            const float at = time + sub;
            const bool braking = at < kFrame ? c.stopped : (!goNow || at >= switchAt);
            if (braking) {
                v = std::max(0.0f, v - c.brake * kFrame);
            } else if (v < top) {
                v = std::min(top, v + c.accel * kFrame);
            }
            s += v * kFrame;
        }
    }
    return t;
}

}  // namespace ct::bot
