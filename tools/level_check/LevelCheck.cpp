/*
 * Measures the fixed setting once (car models, camera view, HUD edge), then puts one map at a time
 * through the check families. CheckMap builds the map in a World of its own, lets it run for two
 * frames and hands it to the checks, which append to the caller's Findings. LoadSetting has to
 * come first, because CheckCarModels and CheckMap only read its Setting. The quad, area and curve
 * helpers are the geometry the checks share. A DataError raised while a map loads or is checked
 * becomes a finding on that map; one raised in LoadSetting goes to its caller.
 */
#include "level_check/LevelCheck.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera2D.h"
#include "platform/scene/Assets.h"
#include "platform/scene/DataError.h"
#include "platform/scene/Template.h"
#include "platform/ui/Canvas.h"
#include "traffic/CarController.h"
#include "traffic/CarDrive.h"
#include "traffic/Path.h"
#include "traffic/SpawnCars.h"

namespace ct::check {

float BrakingDistance(float speed, float timeToBreak) { return speed * timeToBreak / 2; }

std::string MapUnderCheck::PathOf(const GameObject& object) const { return object.Path(); }

Area Area::Of(const BoxCollider& box) {
    Area a;
    box.WorldCorners(a.corners);
    return a;
}

bool Area::Contains(Vec2 p, float slack) const {
    // A convex quad: inside when no edge has the point on its outer side by more than `slack`.
    auto cross = [](Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; };
    // The sign of the area gives the corner order, so a box whose corners run clockwise, as after
    // mirroring, works too. The unit square taken counter-clockwise sums to 2, hence winding +1.
    float twiceArea = 0;
    for (int i = 0; i < 4; ++i) twiceArea += cross(corners[i], corners[(i + 1) % 4]);
    const float winding = twiceArea >= 0 ? 1.0f : -1.0f;
    for (int i = 0; i < 4; ++i) {
        const Vec2 a = corners[i], edge = corners[(i + 1) % 4] - a;
        const float length = edge.Length();
        // A zero-length edge has no direction to measure from, so a collapsed box contains
        // nothing.
        if (length <= 0) return false;
        // Cross product over edge length is the signed distance to the edge, positive inside. A
        // point 0.05 outside passes with slack 0.1 but fails with slack 0; a point exactly on the
        // edge passes both.
        if (winding * cross(edge, p - a) / length < -slack) return false;
    }
    return true;
}

bool QuadsOverlap(const Quad& a, const Quad& b) {
    // Separating axes: the edge normals of both quads.
    for (const Quad* q : {&a, &b}) {
        for (int i = 0; i < 4; ++i) {
            const Vec2 e = (*q)[(i + 1) % 4] - (*q)[i];
            // The axis is not normalised: both quads' projections are stretched by the same
            // factor, and they are only compared with each other.
            const Vec2 axis{-e.y, e.x};
            float aMin = Vec2::Dot(a[0], axis), aMax = aMin, bMin = Vec2::Dot(b[0], axis), bMax = bMin;
            for (Vec2 p : a) aMin = std::min(aMin, Vec2::Dot(p, axis)), aMax = std::max(aMax, Vec2::Dot(p, axis));
            for (Vec2 p : b) bMin = std::min(bMin, Vec2::Dot(p, axis)), bMax = std::max(bMax, Vec2::Dot(p, axis));
            // One separating axis settles it. With <=, spans [0, 1] and [1, 2] count as apart, so
            // quads that merely touch do not overlap.
            if (aMax <= bMin || bMax <= aMin) return false;
        }
    }
    return true;
}

Quad RectQuad(Vec2 centre, Vec2 size, float rotationDeg) {
    const Vec2 h = size * 0.5f;
    // The corners go round the rectangle, so neighbours in the array share an edge, which
    // QuadsOverlap relies on. Size {2, 4} unrotated about the origin gives (-1,-2), (1,-2), (1,2),
    // (-1,2).
    return {centre + Vec2{-h.x, -h.y}.Rotated(rotationDeg), centre + Vec2{h.x, -h.y}.Rotated(rotationDeg),
            centre + Vec2{h.x, h.y}.Rotated(rotationDeg), centre + Vec2{-h.x, h.y}.Rotated(rotationDeg)};
}

Vec2 Area::Centre() const { return (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f; }

// Both waypoints must exist, since they are dereferenced at once; callers skip paths that lack
// one.
Curve CurveOf(const path& p, float step) {
    Curve c;
    const Vec2 a = p._begin->position().xy(), b = p._end->position().xy();
    const Vec2 corner = p.automatic_corner ? CarDrive::GetAutomaticCorner(a, b, p.direction) : p._corner;
    const float length = Vec2::Distance(a, corner) + Vec2::Distance(corner, b);
    // The two legs through the corner are never shorter than the curve, so the average spacing
    // stays within `step`. Legs totalling 1 with step 0.25 give 4 segments and 5 points. The
    // minimum of 2 also keeps the division below valid when all points coincide.
    const int n = std::max(2, static_cast<int>(std::ceil(length / step)));
    for (int i = 0; i <= n; ++i) c.points.push_back(CarDrive::QuadraticBezierCurve(a, corner, b, float(i) / float(n)));
    Vec2 tangent = b - corner;
    // The curve arrives along the line from the corner to the end. With the corner on the end that
    // line vanishes, so the chord stands in, and straight up if that is zero as well.
    if (tangent.Length() < 1e-4f) tangent = b - a;
    c.exitHeading = tangent.Length() > 0 ? tangent * (1.0f / tangent.Length()) : Vec2{0, 1};
    return c;
}

namespace {

// The view: the level scene's main camera, portrait 9:16 like the UI's reference canvas.
Vec2 ViewHalfExtent() {
    float size = Camera2D::kDefaultOrthographicSize;
    std::ifstream in(std::filesystem::path(Assets::Root()) / "scenes" / "main.json");
    std::stringstream text;
    text << in.rdbuf();
    const Json scene = ParseJsonText(text.str(), "assets/scenes/main.json");
    for (const Json& object : scene.value("objects", Json::array())) {
        if (object.value("name", "") != "Main Camera") continue;
        for (const Json& c : object.value("components", Json::array()))
            if (c.value("type", "") == "Camera") size = c.value("orthographicSize", size);
    }
    // The orthographic size is the half height; the width follows from the canvas's proportions.
    // At 9:16, size 5.333 gives a half width of 3.
    return {size * Canvas::kReferenceWidth / Canvas::kReferenceHeight, size};
}

// The bottom edge of the HUD's top panel, in world units: the level's Canvas, "Top_Panel"
// anchored to the top of the screen.
float PlayTop(Vec2 viewHalf) {
    const Json canvas = Template::Load("prefabs/level/Canvas")->data();
    for (const Json& child : canvas.value("children", Json::array())) {
        if (child.value("name", "") != "Top_Panel") continue;
        for (const Json& c : child.value("components", Json::array())) {
            if (c.value("type", "") != "RectTransform") continue;
            const Json anchorMin = c.value("anchorMin", Json::array({0.5, 0.5}));
            if (anchorMin[1].get<float>() < 1) break;  // not hanging from the top
            const float height = c.value("sizeDelta", Json::array({0, 0}))[1].get<float>();
            const float pivot = c.value("pivot", Json::array({0.5, 0.5}))[1].get<float>();
            const float y = c.value("anchoredPosition", Json::array({0, 0}))[1].get<float>();
            // anchoredPosition places the pivot, with negative y hanging down, and the panel
            // reaches height * pivot below it. With y -100, height 200 and pivot 0.5 the edge lies
            // 100 + 100 = 200 below the top.
            const float bottomFromTop = -y + height * pivot;  // canvas units below the screen's top
            // The canvas height spans 2 * viewHalf.y world units. With a half height of 5, an edge
            // a tenth of the canvas down lies at 5 - 1 = 4.
            return viewHalf.y - bottomFromTop / Canvas::kReferenceHeight * 2 * viewHalf.y;
        }
    }
    return viewHalf.y;
}

}  // namespace

Setting LoadSetting(Findings& findings) {
    Setting s;
    s.viewHalf = ViewHalfExtent();
    s.playTop = PlayTop(s.viewHalf);
    for (const TemplateRef& t : Template::LoadAll("NewCars")) {
        // A fresh world for each template, so that no car is measured with another one around.
        World world;
        PhysicsWorld physics(world);
        world.AddSystem(&physics);
        world.SetService<PhysicsWorld>(&physics);
        GameObject* car = Instantiate(t);
        world.RunFrame(1.0 / 60);  // its start: the body's box shrinks, the sensor gets its box
        CarModel m{t->name(), t->file()};
        auto* controller = car->GetComponent<CarController>();
        GameObject* body = car->FindChild("body");
        GameObject* sensor = car->FindChild("sensor");
        BoxCollider* bodyBox = body ? body->GetComponent<BoxCollider>() : nullptr;
        BoxCollider* sensorBox = sensor ? sensor->GetComponent<BoxCollider>() : nullptr;
        // A model without all three parts is reported and left out of the setting, so later checks
        // never see half-filled measurements.
        if (!controller || !bodyBox || !sensorBox) {
            findings.Add(t->file(), t->name(), "a car needs a CarController, a \"body\" with a box and a \"sensor\"");
            continue;
        }
        m.speed = controller->optimalSpeed;
        m.timeToBreak = controller->timeToBreak;
        // Along the car's heading (its local +y), in the car's own frame.
        m.length = bodyBox->GetSize().y * body->lossyScale().y;
        const float sensorFar = sensor->localPosition().y + sensorBox->GetSize().y * sensor->lossyScale().y / 2;
        // Subtracting half the length takes the body as centred on the car's origin. A body 1 long
        // and a sensor ending at 1.4 give a reach of 0.9.
        m.sensorReach = sensorFar - m.length / 2;
        s.models.push_back(m);
        Destroy(car);
        world.RunFrame(1.0 / 60);
    }
    if (s.models.empty()) findings.Add("assets/NewCars", "NewCars", "no car templates");
    return s;
}

void CheckCarModels(const Setting& setting, Findings& findings) {
    for (const CarModel& m : setting.models) {
        const float braking = BrakingDistance(m.speed, m.timeToBreak);
        // Speed 2 and timeToBreak 0.5 need 0.5 to brake, 0.2 for the reaction and 0.05 for the
        // gap: a reach of 0.7 is reported, 0.75 is about the limit.
        const float needed = braking + m.speed * kReactionSeconds + kStandingGap;
        if (m.sensorReach < needed) {
            std::ostringstream s;
            s.precision(2);
            s << std::fixed << "the sensor reaches " << m.sensorReach << " past the front bumper, but braking from "
              << m.speed << " takes " << braking << " and the auto-brake needs " << needed
              << " to stop clear of a standing car";
            findings.Add(m.file, m.name, s.str());
        }
    }
}

void CheckMap(const std::string& assetPath, const Setting& setting, Findings& findings) {
    // Declared outside the try so that the catch can name the map; a template loaded by name
    // replaces it with its real file.
    std::string file = assetPath;
    try {
        TemplateRef templ;
        // The length test comes first because the subtraction is unsigned and would wrap on a
        // shorter path.
        if (assetPath.size() > 5 && assetPath.substr(assetPath.size() - 5) == ".json") {
            std::ifstream in(assetPath);
            if (!in) {
                findings.Add(assetPath, "", "cannot be read");
                return;
            }
            std::stringstream text;
            text << in.rdbuf();
            templ = Template::FromJson(std::filesystem::path(assetPath).stem().string(),
                                       ParseJsonText(text.str(), assetPath), assetPath);
        } else {
            templ = Template::Load(assetPath);
            file = templ->file();
        }
        World world;
        PhysicsWorld physics(world);
        world.AddSystem(&physics);
        world.SetService<PhysicsWorld>(&physics);
        MapUnderCheck map{file, Instantiate(templ)};
        if (!map.root) {
            findings.Add(file, "", "made no map");
            return;
        }
        // Has to be known before CheckRoutes, which drops the finish-area rule for the menu's map.
        if (auto* spawner = map.root->GetComponent<SpawnCars>()) map.menu = spawner->mapFromTheMenu;
        // Two frames: every component has started, the controllers have given their colours.
        world.RunFrame(1.0 / 60);
        world.RunFrame(1.0 / 60);
        CheckLights(map, findings);
        CheckTrains(map, findings);
        CheckRoutes(map, findings);
        CheckSpeedZones(map, setting, findings);
        CheckView(map, setting, findings);
        CheckStopAreas(map, setting, findings);
    } catch (const DataError& e) {
        // Findings added before the throw are kept; the remaining checks of this map are skipped.
        findings.Add(file, "", e.what());
    }
}

}  // namespace ct::check
