/*
 * Boils the level's map down to plain boxes, indices and numbers, so that planning need not search
 * the world again. Read gathers the traffic lights first, because red areas and zebra guards refer
 * to a light by its index in that list. It then turns colliders, road surface rectangles and train
 * lines into oriented boxes and takes the view's limits from the main camera. Tappable and Visible
 * answer from those limits, so they mean something only after Read has found a camera.
 */
#include "bot/MapLayout.h"

#include "actors/RedlightDependent.h"
#include "actors/Train.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "rules/CarSpeedBonus.h"
#include "rules/PriorityTrigger.h"
#include "rules/RandomSpeedBoost.h"
#include "rules/RedlightTrigger.h"
#include "rules/StopSignTrigger.h"
#include "rules/TrafficLight.h"
#include "traffic/RoadSurface.h"

namespace ct::bot {

namespace {

// The HUD's top panel covers this much of the reference canvas's 1280 pixels.
constexpr float kTopPanelShare = 140.0f / 1280.0f;

// Returns false and leaves `out` untouched when the object has no box collider; Read then leaves
// that area out.
bool AreaOf(const GameObject& o, Box& out) {
    auto* box = o.GetComponent<BoxCollider>();
    if (!box) return false;
    Vec2 corners[4];
    box->WorldCorners(corners);
    out = Box::FromCorners(corners);
    return true;
}

// A rectangle of the road surface's own frame, in the world.
Box SurfaceBox(const GameObject& map, Vec2 center, Vec2 size, float rotation) {
    const Affine2D m = map.WorldMatrix();
    Box b;
    b.center = m.Apply(center);
    // Normalised so that a scale in the map's matrix does not stretch the axis, which must stay a
    // unit vector.
    b.axis = m.ApplyVector(Vec2{0, 1}.Rotated(rotation)).Normalized();
    b.half = size * 0.5f;
    return b;
}

// World y grows upwards, so TOP-DOWN is negative y. Other text gives the zero vector, which Read
// takes as the sign to skip the train.
Vec2 RunDirection(const std::string& d) {
    if (d == "LEFT-RIGHT") return {1, 0};
    if (d == "RIGHT-LEFT") return {-1, 0};
    if (d == "TOP-DOWN") return {0, -1};
    if (d == "DOWN-TOP") return {0, 1};
    return {0, 0};
}

}  // namespace

MapLayout MapLayout::Read(World& world, GameObject& map) {
    MapLayout m;
    for (TrafficLight* light : world.FindObjectsOfType<TrafficLight>()) m.lights.emplace_back(light);
    for (RedlightTrigger* t : world.FindObjectsOfType<RedlightTrigger>()) {
        RedArea a;
        GameObject* parent = t->gameObject().parent();
        // The light sits on the trigger's parent. Without one the lookup is for null, which
        // matches no collected light and gives -1, so the area is dropped.
        a.light = m.LightIndex(parent ? parent->GetComponent<TrafficLight>() : nullptr);
        if (a.light >= 0 && AreaOf(t->gameObject(), a.box)) m.redAreas.push_back(a);
    }
    for (StopSignTrigger* t : world.FindObjectsOfType<StopSignTrigger>()) {
        Box b;
        if (AreaOf(t->gameObject(), b)) m.stopAreas.push_back(b);
    }
    for (PriorityTrigger* t : world.FindObjectsOfType<PriorityTrigger>()) {
        SignArea s;
        s.priority = t->HasPriority;
        if (!t->isCar && AreaOf(t->gameObject(), s.box)) m.signs.push_back(s);
    }
    for (CarSpeedBonus* z : world.FindObjectsOfType<CarSpeedBonus>()) {
        SpeedZone s;
        s.bonus = z->finalBonus();
        if (AreaOf(z->gameObject(), s.box)) m.zones.push_back(s);
    }
    for (RandomSpeedBoost* z : world.FindObjectsOfType<RandomSpeedBoost>()) {
        SpeedZone s;
        // A random boost is entered at its upper limit, so forecasts reckon with the fastest
        // outcome.
        s.bonus = z->maxSpeed;
        if (AreaOf(z->gameObject(), s.box)) m.zones.push_back(s);
    }
    if (auto* surface = map.GetComponent<RoadSurface>()) {
        for (const auto& j : surface->junctions) m.keepClear.push_back(SurfaceBox(map, j.center, j.size, 0));
        for (const auto& c : surface->crossings)
            m.keepClear.push_back(SurfaceBox(map, c.center, c.size, c.rotation));
    }
    for (Train* train : world.FindObjectsOfType<Train>()) {
        const Vec2 dir = RunDirection(train->direction);
        if (dir == Vec2{0, 0}) continue;
        for (BoxCollider* box : train->gameObject().GetComponentsInChildren<BoxCollider>()) {
            Vec2 corners[4];
            box->WorldCorners(corners);
            // Only the carriage's centre and half width are used; the strip reaches 40 units each
            // way, 80 in all.
            Box b = Box::FromCorners(corners);
            // The whole line the carriage runs along.
            m.keepClear.push_back(Box{b.center, dir, {b.half.x, 40.0f}});
            // One strip per train, which holds as long as its carriages follow each other on one
            // line.
            break;
        }
    }
    for (RedlightDependent* wait : world.FindObjectsOfType<RedlightDependent>()) {
        // The two lists are paired by index, so entries beyond the shorter one are ignored.
        for (size_t k = 0; k < wait->pedestrianNodes.size() && k < wait->trafficLights.size(); ++k) {
            ZebraGuard g;
            g.farSide = wait->pedestrianNodes[k];
            g.light = m.LightIndex(wait->trafficLights[k].get());
            if (g.light >= 0) m.guards.push_back(g);
        }
    }
    if (Camera* camera = Camera::MainOf(world)) {
        const Vec2 a = camera->ScreenToWorldPoint(Vec3{0, 0, 0}).xy();
        const Vec2 s = Camera::ScreenSize();
        const Vec2 b = camera->ScreenToWorldPoint(Vec3{s.x, s.y, 0}).xy();
        // Sorting the two corners per axis keeps min below max whichever way the camera maps the
        // screen.
        m.viewMin = {std::min(a.x, b.x), std::min(a.y, b.y)};
        m.viewMax = {std::max(a.x, b.x), std::max(a.y, b.y)};
        // With a view from y = -5 to 5 the panel takes 10 * 0.109375, so the line lies at about
        // 3.91.
        m.hudBottom = m.viewMax.y - (m.viewMax.y - m.viewMin.y) * kTopPanelShare;
    }
    return m;
}

bool MapLayout::Tappable(Vec2 p, float room) const {
    return p.x > viewMin.x + room && p.x < viewMax.x - room && p.y > viewMin.y + room && p.y < hudBottom - room;
}

bool MapLayout::Visible(const Box& b) const {
    // The sum of the half extents is at least the half diagonal, so it covers the box at any
    // angle: halves 0.3 and 0.4 reach 0.5 at most, and r is 0.7. A box just outside may count as
    // visible, but one inside is not missed.
    const float r = b.half.x + b.half.y;
    return b.center.x + r > viewMin.x && b.center.x - r < viewMax.x && b.center.y + r > viewMin.y &&
           b.center.y - r < hudBottom;
}

int MapLayout::LightIndex(const TrafficLight* light) const {
    for (size_t i = 0; i < lights.size(); ++i)
        if (lights[i].get() == light) return int(i);
    return -1;
}

}  // namespace ct::bot
