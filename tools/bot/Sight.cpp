/*
 * Copies the state of cars, lights, people and trains out of the running world into plain values,
 * one snapshot per call of Look. Colliders become oriented boxes, and acceleration and braking
 * times become rates. Train velocity comes from comparing two looks, so the caller hands the
 * previous look's TrainPositions and the time between them to the next one.
 */
#include "bot/Sight.h"

#include "actors/Pedestrian.h"
#include "actors/PedestrianNode.h"
#include "actors/Train.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "rules/TrafficLight.h"
#include "traffic/CarController.h"
#include "traffic/CarDrive.h"

namespace ct::bot {

namespace {

Box ColliderBox(const BoxCollider& c) {
    Vec2 corners[4];
    c.WorldCorners(corners);
    return Box::FromCorners(corners);
}

// All the checks come before the first write, so `out` is unchanged when this returns false.
bool SeeCar(CarController& c, const MapLayout& map, CarSeen& out) {
    GameObject& car = c.gameObject();
    if (car.IsBeingRemoved() || car.CompareTag("Default")) return false;  // crashed cars are re-tagged
    auto* drive = car.GetComponent<CarDrive>();
    GameObject* body = car.FindChild("body");
    auto* box = body ? body->GetComponent<BoxCollider>() : nullptr;
    if (!drive || drive->TutorialCar || drive->thisPath.empty() || !box) return false;
    out.car = Ref<CarController>(&c);
    out.drive = drive;
    out.name = car.name();
    out.body = ColliderBox(*box);
    // The body's axis is the car's heading, whichever way its box was drawn.
    if (Vec2::Dot(out.body.axis, car.up()) < 0) out.body.axis = -out.body.axis;
    out.inView = map.Visible(out.body);
    // A car without a touch collider of its own is tapped on its body.
    out.touch = c.TouchableObjectCollider ? ColliderBox(*c.TouchableObjectCollider) : out.body;
    out.speed = c.Speed;
    out.cruise = c.optimalSpeed;
    out.top = c.optimalSpeed + c.bonusSpeed;
    // The rate comes from the cruise speed: 2 units per second reached in 0.5 seconds gives 4. A
    // bonus raises `top` but not the rate, so reaching it takes longer. A time of zero would
    // divide by zero; 100 makes the change almost immediate instead.
    out.accel = c.timeToAccelerate > 0 ? c.optimalSpeed / c.timeToAccelerate : 100;
    out.brake = c.timeToBreak > 0 ? c.optimalSpeed / c.timeToBreak : 100;
    out.stopped = c.isStopped;
    return true;
}

Vec2 NodePosition(const PedestrianNode* n) { return n->gameObject().position().xy(); }

PersonSeen SeePerson(const Pedestrian& p, const MapLayout& map) {
    PersonSeen s;
    s.position = p.gameObject().position().xy();
    s.destination = p.destination;
    s.speed = p.speed;
    s.held = p.isStayingOnRed;
    if (const PedestrianNode* next = p.nextnode.get()) {
        // The node the person is coming from is left out, so turning straight back is not counted
        // as a way onwards.
        for (const Ref<PedestrianNode>& n : next->directions)
            if (n && n.get() != p.thisnode.get()) s.onwards.push_back(NodePosition(n.get()));
        // The guard is matched by the node the person is heading for. If none matches, heldBy
        // stays -1 even though the person is held.
        if (s.held)
            for (const ZebraGuard& g : map.guards)
                if (g.farSide.get() == next) s.heldBy = g.light;
    } else {
        s.destination = s.position;  // just made: about to choose where to go
    }
    return s;
}

}  // namespace

Sight Sight::Look(World& world, const MapLayout& map, const std::vector<Vec2>& trainsBefore, double dt,
                  const std::function<bool(const std::string&)>& known) {
    Sight s;
    s.time = world.time().time();
    for (CarController* c : world.FindObjectsOfType<CarController>()) {
        CarSeen seen;
        // `known` is asked only about cars out of view, and by name, so a car's name must stay the
        // same between looks.
        if (!c->isUninteractable && SeeCar(*c, map, seen) && (seen.inView || known(seen.name)))
            s.cars.push_back(std::move(seen));
    }
    // A light that is gone still gets an entry, 0, because red areas and guards index this list by
    // the light's place in map.lights.
    for (const Ref<TrafficLight>& light : map.lights) s.lightColours.push_back(light ? light->color : 0);
    for (Pedestrian* p : world.FindObjectsOfType<Pedestrian>())
        if (!p->gameObject().IsBeingRemoved()) s.people.push_back(SeePerson(*p, map));
    size_t i = 0;
    for (Train* train : world.FindObjectsOfType<Train>()) {
        TrainSeen t;
        for (BoxCollider* box : train->gameObject().GetComponentsInChildren<BoxCollider>())
            t.carriages.push_back(ColliderBox(*box));
        if (t.carriages.empty()) continue;
        // Trains are matched by position in the list, so the world must return them in the same
        // order each time. A first carriage going from x = 2 to 2.1 in 0.05 seconds gives 2 units
        // per second. With no earlier look the velocity keeps its default.
        if (i < trainsBefore.size() && dt > 0) t.velocity = (t.carriages[0].center - trainsBefore[i]) / float(dt);
        // Counts only trains that have carriages, the same ones TrainPositions lists, so the
        // indices stay in step.
        ++i;
        s.trains.push_back(std::move(t));
    }
    return s;
}

std::vector<Vec2> Sight::TrainPositions() const {
    std::vector<Vec2> out;
    // The first carriage exists for each train here, since Look leaves out trains without any.
    for (const TrainSeen& t : trains) out.push_back(t.carriages[0].center);
    return out;
}

}  // namespace ct::bot
