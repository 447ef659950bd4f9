#include "bot/Foresight.h"

#include <cmath>

#include "actors/Pedestrian.h"
#include "bot/Forecast.h"

namespace ct::bot {

namespace {

// A person looks this far ahead, along one of the four axes of its walk.
constexpr float kLook = 0.2f;
constexpr float kLookSide = 0.08f;   // room beside the look-ahead
constexpr float kLookEnd = 0.04f;    // and beyond its end

Vec2 AxisOf(int direction) {
    switch (direction) {
        case 0: return {0, 1};
        case 1: return {1, 0};
        case 2: return {0, -1};
        default: return {-1, 0};
    }
}

Box LookBox(Vec2 at, Vec2 axis) {
    return Box{at + axis * (kLook * 0.5f), axis, {kLookSide, kLook * 0.5f + kLookEnd}};
}

// Where a person walking the legs `legs` from `from` is after walking `d`, and its look axis.
void Walk(Vec2 from, const std::vector<Vec2>& legs, float d, Vec2& at, Vec2& axis) {
    at = from;
    axis = {0, 0};
    Vec2 start = from;
    for (Vec2 to : legs) {
        const float len = Vec2::Distance(start, to);
        const Vec2 a = AxisOf(Pedestrian::GetDirection(start, to));
        if (len < 1e-4f) continue;
        axis = a;
        if (d <= len) {
            at = Vec2::Lerp(start, to, d / len);
            return;
        }
        d -= len;
        start = to;
        at = to;
    }
}

}  // namespace

Foresight Foresight::Make(const Sight& sight, const std::vector<LightWatch>& lights) {
    Foresight f;
    f.red.assign(lights.size(), std::vector<bool>(kSteps, false));
    for (size_t l = 0; l < lights.size(); ++l)
        for (int j = 0; j < kSteps; ++j) f.red[l][size_t(j)] = lights[l].RedAround(double(j) * kStep);
    f.lookAheads.assign(kSteps, {});
    for (const PersonSeen& p : sight.people) {
        // Held at a lit zebra: no penalty until its light turns red for the cars, then it walks.
        int startStep = 0;
        if (p.held) {
            startStep = kSteps;
            if (p.heldBy >= 0)
                for (int j = 0; j < kSteps; ++j)
                    if (f.red[size_t(p.heldBy)][size_t(j)]) { startStep = j; break; }
        }
        // Each way it may go on after its destination is one guess; all of them count.
        std::vector<std::vector<Vec2>> guesses;
        if (p.onwards.empty()) guesses.push_back({p.destination});
        for (Vec2 next : p.onwards) guesses.push_back({p.destination, next});
        for (const auto& legs : guesses) {
            for (int j = startStep; j < kSteps; ++j) {
                Vec2 at, axis;
                Walk(p.position, legs, p.speed * float(j - startStep) * kStep, at, axis);
                if (axis == Vec2{0, 0}) continue;
                f.lookAheads[size_t(j)].push_back(LookBox(at, axis));
            }
        }
    }
    f.carriages.assign(kSteps, {});
    for (const TrainSeen& t : sight.trains) {
        Vec2 v = t.velocity;
        if (v.Length() > 5.0f) v = {0, 0};  // the train was put back at its start
        for (int j = 0; j < kSteps; ++j)
            for (const Box& b : t.carriages) f.carriages[size_t(j)].push_back(b.Moved(v * (float(j) * kStep)));
    }
    return f;
}

}  // namespace ct::bot
