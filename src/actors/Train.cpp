#include "actors/Train.h"

#include "platform/core/EventLog.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/UIControls.h"
#include "traffic/CarController.h"

namespace ct {

namespace {
// Braking and pick-up rates, units per second per second.
constexpr float kBrake = 0.75f;
constexpr float kAccelerate = 0.5f;
// The shove a hit car gets; cars weigh about 1, the train far more.
constexpr float kShoveForce = 5000.0f;
}  // namespace

void Train::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance()
        .Add<Train>("Train")
        .Field("initialPosition", &Train::initialPosition)
        .Field("direction", &Train::direction)
        .Field("final_x", &Train::final_x)
        .Field("min_cooldown", &Train::min_cooldown)
        .Field("max_cooldown", &Train::max_cooldown)
        .Field("optimalSpeed", &Train::optimalSpeed)
        .Field("speed", &Train::speed)
        .Field("warning", &Train::warning)
        .Field("slow", &Train::slow);
}

std::optional<Vec2> Train::StepOf(std::string_view direction) {
    for (const Direction& d : kDirections)
        if (d.name == direction) return d.step;
    return std::nullopt;
}

bool Train::RunGoesOn(Vec2 step, Vec2 at, float end) {
    if (step.x != 0) return step.x > 0 ? at.x < end : at.x > end;
    return step.y > 0 ? at.y < end : at.y > end;
}

void Train::Start() { StartRoutine(TrainDrive()); }

void Train::Update() {
    const float dt = Time::deltaTime();
    if (slow) {
        if (speed > 0)
            speed -= kBrake * dt;
        else
            speed = 0;
    } else {
        if (speed < optimalSpeed)
            speed += kAccelerate * dt;
        else
            speed = optimalSpeed;
    }
}

Routine Train::TrainDrive() {
    speed = optimalSpeed;
    GameObject& self = gameObject();
    for (;;) {
        co_await WaitSeconds{Random::Range(min_cooldown, max_cooldown)};
        self.SetLocalPosition({initialPosition, 0});
        LogLine("start");
        EventLog::Emit("train_start", {{"train", self.Path()}});
        // The warning is up from the start of the run to its end, however long the train takes
        // (a crash stops it on the track): the run ends only once the train is out of sight.
        if (GameObject* w = warning.get()) {
            w->SetActive(true);
            if (auto* anim = w->GetComponent<Animation>()) anim->Play();
        }

        if (direction == "LEFT-RIGHT") {
            // Shoving a car must not spin the train off its track.
            if (auto* body = GetComponent<Rigidbody>()) body->SetFreezeRotation(true);
        } else if (direction == "TOP-DOWN") {
            LogLine("y");
        }
        if (const std::optional<Vec2> step = StepOf(direction)) {
            while (RunGoesOn(*step, self.localPosition().xy(), final_x)) {
                const Vec3 p = self.localPosition();
                const float d = speed * Time::deltaTime();
                self.SetLocalPosition({p.x + step->x * d, p.y + step->y * d, p.z});
                co_await NextFrame{};
            }
        }
        LogLine("end");
        if (GameObject* w = warning.get()) w->SetActive(false);
        EventLog::Emit("train_end", {{"train", self.Path()}});
    }
}

void Train::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.collider ? &collision.collider->gameObject() : nullptr;
    GameObject* own = collision.otherCollider ? &collision.otherCollider->gameObject() : nullptr;

    GameObject* hit = nullptr;
    if (other && !other->CompareTag("Train"))
        hit = other;
    else if (own && !own->CompareTag("Train"))
        hit = own;
    if (hit) {
        hitCars.emplace_back(hit);
        GameObject* car = hit->parent();
        EventLog::Emit("train_hit", {{"train", gameObject().Path()}, {"car", car ? car->name() : hit->name()}});
    }

    const Vec2 point = collision.contacts.empty() ? Vec2{gameObject().position().x, gameObject().position().y}
                                                  : collision.contacts.front();

    // A report delivered to the car's side names the car's part as our own collider.
    GameObject* shovedOwner = nullptr;
    if (own && own->name().find("car") != std::string::npos)
        shovedOwner = own->parent();
    else if (other)
        shovedOwner = other->parent();
    if (shovedOwner) {
        if (auto* body = shovedOwner->GetComponent<Rigidbody>())
            body->AddForceAtPosition(gameObject().right() * kShoveForce, point);
    }

    slow = true;
}

Routine Train::ForceSpeedUp() {
    const double until = Time::time() + 1.0;
    while (Time::time() < until) {
        slow = false;
        co_await NextFrame{};
    }
    slow = false;
}

void Train::ClearHits() {
    // The entries name the cars' colliding parts; the whole car goes, so no driverless
    // remains of it stay on the road.
    for (const Ref<GameObject>& hit : hitCars) {
        GameObject* part = hit.get();
        if (!part || part->IsBeingRemoved()) continue;
        GameObject* car = part->parent();
        auto* controller = car ? car->GetComponent<CarController>() : nullptr;
        if (controller) {
            if (car->IsBeingRemoved()) continue;
            controller->removedBy = "train";
            Destroy(car);
        } else {
            Destroy(part);
        }
    }
}

}  // namespace ct
