#include "actors/Pedestrian.h"

#include <algorithm>
#include <cmath>

#include "actors/PedestrianAnimation.h"
#include "actors/PedestrianNode.h"
#include "game/GameManager.h"
#include "platform/core/EventLog.h"
#include "platform/core/GameTime.h"
#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/ComponentRegistry.h"
#include "rules/CarPenalty.h"
#include "traffic/RoadSurface.h"

namespace ct {

namespace {
constexpr float kLookAhead = 0.2f;      // how far ahead a person sees a car
constexpr double kCheckEvery = 0.5;     // seconds between two looks
constexpr float kArrived = 0.001f;

Vec2 Flat(Vec3 p) { return {p.x, p.y}; }

bool OwnsUpgrade(const char* id) {
    GameObject* manager = Find("GameManager");
    auto* gm = manager ? manager->GetComponent<GameManager>() : nullptr;
    return gm && gm->playerHasUpgrade(id);
}
}  // namespace

void Pedestrian::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance()
        .Add<Pedestrian>("Pedestrian")
        .Field("direction", &Pedestrian::direction)
        .Field("move", &Pedestrian::move)
        .Field("speed", &Pedestrian::speed)
        .Field("thisnode", &Pedestrian::thisnode)
        .Field("nextnode", &Pedestrian::nextnode)
        .Field("isStayingOnRed", &Pedestrian::isStayingOnRed);
}

void Pedestrian::Start() {
    StartRoutine(Move());
    StartRoutine(PedActivity());
}

void Pedestrian::Update() {
    switch (direction) {
        case 0: directionVect = {0, 1}; break;
        case 1: directionVect = {1, 0}; break;
        case 2: directionVect = {0, -1}; break;
        case 3: directionVect = {-1, 0}; break;
        default: break;
    }
}

int Pedestrian::GetDirection(Vec2 source, Vec2 dest) {
    const float dx = dest.x - source.x;
    const float dy = dest.y - source.y;
    if (std::fabs(dx) >= std::fabs(dy)) return source.x < dest.x ? 1 : 3;
    return source.y < dest.y ? 0 : 2;
}

Routine Pedestrian::Move() {
    GameObject& self = gameObject();
    for (;;) {
        PedestrianNode* here = thisnode.get();
        if (!here) {  // never placed on the network, or its node is gone: nowhere to walk
            Destroy(&self);
            co_return;
        }
        used.push_back(here->gameObject().name());

        std::vector<PedestrianNode*> open;
        for (const Ref<PedestrianNode>& link : here->directions) {
            PedestrianNode* node = link.get();
            if (node && std::find(used.begin(), used.end(), node->gameObject().name()) == used.end())
                open.push_back(node);
        }
        if (open.empty()) {  // the end of this walk
            Destroy(&self);
            co_return;
        }
        PedestrianNode* next = open[static_cast<size_t>(Random::Range(0, static_cast<int>(open.size())))];
        nextnode = next;

        const Vec2 centre = Flat(next->gameObject().position());
        const float half = next->gameObject().localScale().x / 2;
        destination = {Random::Range(centre.x - half, centre.x + half), Random::Range(centre.y - half, centre.y + half)};
        direction = GetDirection(Flat(here->gameObject().position()), destination);
        if (!self.children().empty())
            if (auto* anim = self.children().front()->GetComponent<PedestrianAnimation>()) anim->ChangeDirection(direction);

        // A step that takes the person over the asphalt is a crossing, for the event log.
        const RoadSurface* street = self.GetComponentInParent<RoadSurface>();
        const bool crossing = street && street->CrossesRoadway(Flat(self.position()), destination);
        if (crossing)
            EventLog::Emit("crossing_start", {{"person", self.name()},
                                              {"from", here->gameObject().name()},
                                              {"to", next->gameObject().name()}});

        while ((Flat(self.position()) - destination).Length() > kArrived) {
            if (move) {
                const Vec2 p = Flat(self.position());
                const Vec2 toGo = destination - p;
                const float dist = toGo.Length();
                const float step = speed * Time::deltaTime();
                const Vec2 to = step >= dist ? destination : p + toGo * (step / dist);
                self.SetPosition({to, 0});
            }
            co_await NextFrame{};
        }
        if (crossing) {
            const PedestrianNode* reached = nextnode.get();
            EventLog::Emit("crossing_end", {{"person", self.name()}, {"at", reached ? reached->gameObject().name() : ""}});
        }
        thisnode = nextnode;
    }
}

Routine Pedestrian::PedActivity() {
    for (;;) {
        // The first look runs before any frame step has set the vector.
        Update();
        const Vec2 at = Flat(gameObject().position());
        // A car that already covers the person is in the way as much as one just ahead, but a
        // ray that starts inside a shape does not report it: look under the person's feet too.
        Collider* inWay = nullptr;
        if (const auto under = Physics::OverlapPoint(at, LayerBit(Layer::Car)); !under.empty())
            inWay = under.front();
        else if (const RaycastHit hit = Physics::Raycast(at, directionVect, kLookAhead, LayerBit(Layer::Car)))
            inWay = hit.collider;
        if (inWay) {
            // After the level's end people still stop for cars, but nobody judges them.
            if (!isStayingOnRed && !OwnsUpgrade("pedestrian_penalty") && !CarPenalty::LevelOver()) {
                GameObject* car = inWay->gameObject().parent();
                if (auto* penalty = car ? car->GetComponent<CarPenalty>() : nullptr)
                    penalty->AddPenaltyOnCar("crossing", car);
            }
            move = false;
        } else {
            move = !isStayingOnRed;
        }
        co_await WaitSeconds{kCheckEvery};
    }
}

}  // namespace ct
