#pragma once
// The road ahead of one car as a polyline of the aim points its steering will use, measured in
// distance along it. The car drives straight from aim point to aim point, so the polyline is
// where its centre will be.
#include <vector>

#include "platform/core/Math.h"

namespace ct {
class CarDrive;
}

namespace ct::bot {

class Route {
public:
    // From the car's position along the rest of its route, then straight on (it drives on in
    // its last heading until it leaves the map) for `runOut` units.
    static Route Ahead(const CarDrive& drive, Vec2 position, float runOut);
    static Route Straight(Vec2 from, Vec2 dir, float length);

    float length() const { return s_.empty() ? 0 : s_.back(); }
    Vec2 PointAt(float s) const;
    Vec2 DirectionAt(float s) const;  // unit heading of the stretch at s
    bool empty() const { return points_.size() < 2; }

private:
    void Add(Vec2 p);
    size_t SegmentAt(float s) const;
    std::vector<Vec2> points_;
    std::vector<float> s_;
};

}  // namespace ct::bot
