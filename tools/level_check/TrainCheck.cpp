// Trains: the warning is up from the start of a run until the train's last car has left every
// road it crosses, and no run ends with the train on a road.
#include "level_check/LevelCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <sstream>

#include "actors/Train.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/ui/UIControls.h"
#include "traffic/RoadSurface.h"

namespace ct::check {

namespace {

// The asphalt of the map: a quad per road segment and per junction, in world space.
std::vector<Quad> Asphalt(const GameObject& mapRoot) {
    std::vector<Quad> out;
    const RoadSurface* surface = mapRoot.GetComponent<RoadSurface>();
    if (!surface) return out;
    const Affine2D m = mapRoot.WorldMatrix();
    for (const RoadSurface::Road& road : surface->roads) {
        for (size_t i = 0; i + 1 < road.points.size(); ++i) {
            const Vec2 a = road.points[i], b = road.points[i + 1];
            Vec2 d = b - a;
            if (d.Length() <= 0) continue;
            d = d * (1.0f / d.Length());
            const Vec2 n = Vec2{-d.y, d.x} * (road.width / 2);
            out.push_back(Quad{m.Apply(a - n), m.Apply(b - n), m.Apply(b + n), m.Apply(a + n)});
        }
    }
    for (const RoadSurface::Junction& j : surface->junctions) {
        Quad q = RectQuad(j.center, j.size, 0);
        for (Vec2& p : q) p = m.Apply(p);
        out.push_back(q);
    }
    return out;
}

// When a warning's own animation switches it off, seconds after it started; none: never.
float HiddenByAnimation(const GameObject& warning) {
    const auto* anim = warning.GetComponent<Animation>();
    if (!anim || anim->clips.empty()) return std::numeric_limits<float>::infinity();
    const AnimationClip& clip = anim->clips.front();  // the one the train plays
    for (const AnimationTrack& track : clip.tracks) {
        if (track.property != "active" || (!track.target.empty() && track.target != ".")) continue;
        for (const AnimationKey& key : track.keys)
            if (key.value.x < 0.5f) return key.time;
    }
    return std::numeric_limits<float>::infinity();
}

std::string Seconds(float s) {
    std::ostringstream out;
    out.precision(1);
    out << std::fixed << s << " s";
    return out.str();
}

}  // namespace

void CheckTrains(const MapUnderCheck& map, Findings& findings) {
    const std::vector<Quad> asphalt = Asphalt(*map.root);
    for (Train* train : FindObjectsOfType<Train>()) {
        const GameObject& self = train->gameObject();
        const std::string where = map.PathOf(self);
        const std::optional<Vec2> runStep = Train::StepOf(train->direction);
        if (!runStep) {
            std::string names;
            for (const Train::Direction& d : Train::kDirections) names += (names.empty() ? "" : ", ") + std::string(d.name);
            findings.Add(map.file, where, "direction \"" + train->direction + "\" is none of " + names + ": it never moves");
            continue;
        }
        const Vec2 step = *runStep;
        if (train->optimalSpeed <= 0) {
            findings.Add(map.file, where, "optimalSpeed is not above 0: it never moves");
            continue;
        }
        const GameObject* warning = train->warning.get();
        if (!warning) {
            findings.Add(map.file, where, "no warning: its cars come without notice");
            continue;
        }
        // The train's cars, in the train's own frame (it does not turn).
        struct Box {
            Vec2 centre, half;
        };
        std::vector<Box> cars;
        for (const GameObject* car : self.children())
            if (const auto* box = car->GetComponent<BoxCollider>())
                cars.push_back({car->localPosition().xy() + box->offset,
                                Vec2{box->GetSize().x * std::fabs(car->localScale().x),
                                     box->GetSize().y * std::fabs(car->localScale().y)} * 0.5f});
        const GameObject* parent = self.parent();
        const Affine2D frame = parent ? parent->WorldMatrix() : Affine2D{};
        const float end = train->final_x;

        // A run at cruising speed, a 60th of a second at a time.
        constexpr float dt = 1.0f / 60;
        Vec2 at = train->initialPosition;
        float t = 0, firstOn = -1, lastOff = -1;
        bool on = false;
        while (Train::RunGoesOn(step, at, end) && t < 3600) {
            bool now = false;
            for (const Box& b : cars) {
                const Vec2 c = at + b.centre;
                const Quad q{frame.Apply(c + Vec2{-b.half.x, -b.half.y}), frame.Apply(c + Vec2{b.half.x, -b.half.y}),
                             frame.Apply(c + Vec2{b.half.x, b.half.y}), frame.Apply(c + Vec2{-b.half.x, b.half.y})};
                for (const Quad& road : asphalt) now |= QuadsOverlap(q, road);
            }
            if (now && firstOn < 0) firstOn = t;
            if (on && !now) lastOff = t;
            on = now;
            at = at + step * (train->optimalSpeed * dt);
            t += dt;
        }
        if (firstOn < 0) continue;  // crosses no road
        if (on) {
            findings.Add(map.file, where, "its run ends (final_x " + std::to_string(end) +
                                              ") with a car of the train still on the road");
            lastOff = t;
        }
        // The train shows its warning at a run's start and switches it off at the run's end.
        const float hidden = std::min(HiddenByAnimation(*warning), t);
        if (hidden < lastOff)
            findings.Add(map.file, map.PathOf(*warning),
                         "the warning is gone " + Seconds(hidden) + " into a run, but the train's cars block the road from " +
                             Seconds(firstOn) + " until " + Seconds(lastOff));
    }
}

}  // namespace ct::check
