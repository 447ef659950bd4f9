#include "traffic/CarController.h"

#include <algorithm>
#include <cmath>

#include "app/AndroidVibration.h"
#include "app/AudioManager.h"
#include "game/GameManager.h"
#include "platform/core/EventLog.h"
#include "platform/core/GameTime.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Template.h"
#include "rules/CarPenalty.h"
#include "rules/StopSignTrigger.h"
#include "traffic/CarDrive.h"

namespace ct {

namespace {

SpriteRenderer* BodySprite(const GameObject& car) {
    GameObject* body = car.FindChild("body");
    return body ? body->GetComponent<SpriteRenderer>() : nullptr;
}

// The steering-upgrade family: the highest grade owned sets how much quicker the car reacts.
float HandlingFactor(const GameManager& gm) {
    if (gm.playerHasUpgrade("car_control_3")) return 0.25f;
    if (gm.playerHasUpgrade("car_control_2")) return 0.5f;
    if (gm.playerHasUpgrade("car_control_1")) return 0.75f;
    return 1.0f;
}

// Collisions, taps, colours, shadows and penalty markers all go through the car's "body": its
// solid box is what meets other cars and the map's areas.
void CheckCarShape(const CarController& car, const FieldReader& r) {
    const GameObject* body = car.gameObject().FindChild("body");
    if (!body) r.Fail("the car has no child \"body\" (its sprite and solid box collider)");
    const auto* box = body->GetComponent<BoxCollider>();
    if (!box || box->isTrigger()) r.Fail("the car's \"body\" has no solid BoxCollider");
}

}  // namespace

void CarController::Register() {
    ComponentRegistry::Instance()
        .Add<CarController>("CarController")
        .Field("Speed", &CarController::Speed)
        .Field("optimalSpeed", &CarController::optimalSpeed)
        .Field("bonusSpeed", &CarController::bonusSpeed)
        .Field("timeToAccelerate", &CarController::timeToAccelerate)
        .Field("timeToBreak", &CarController::timeToBreak)
        .Field("signals", &CarController::signals)
        .Field("isStopped", &CarController::isStopped)
        .Field("isAutoStopped", &CarController::isAutoStopped)
        .Field("isAccident", &CarController::isAccident)
        .Field("isUnstoppable", &CarController::isUnstoppable)
        .Field("isForcedStopped", &CarController::isForcedStopped)
        .Field("isUninteractable", &CarController::isUninteractable)
        .Field("timeUntilTimePenalty", &CarController::timeUntilTimePenalty)
        .Field("bodyOrderInLayer", &CarController::bodyOrderInLayer)
        .Field("SignalArrowsGO", &CarController::SignalArrowsGO)
        .Field("TouchableObjectCollider", &CarController::TouchableObjectCollider)
        .Field("allHitObjects", &CarController::allHitObjects)
        .Check(CheckCarShape);
}

void CarController::Awake() {
    if (SpriteRenderer* body = BodySprite(gameObject())) body->sortingOrder = bodyOrderInLayer;
}

void CarController::Start() {
    GameObject& car = gameObject();

    // 1. Signal arrows: a template of our own replaces the authored child, hidden until used.
    if (SignalArrowsGO) {
        if (GameObject* old = car.FindChild("SignalArrows")) Destroy(old);
        GameObject* arrows = Instantiate(SignalArrowsGO, &car);
        arrows->SetName("SignalArrows");
        arrows->SetActive(false);
        animatedSignals = Ref<GameObject>(arrows);
    } else {
        animatedSignals = Ref<GameObject>(car.FindChild("SignalArrows"));
    }

    // 2. Tutorial cars show no signals.
    CarDrive* drive = car.GetComponent<CarDrive>();
    drive_ = Ref<CarDrive>(drive);
    if (!drive || !drive->TutorialCar) StartRoutine(useSignals());

    // 3. The scene's services. Any of them may be missing (test scenes, the menu): the car
    // then drives on without what it would have given.
    if (GameObject* manager = Find("GameManager")) GM = Ref<GameManager>(manager->GetComponent<GameManager>());
    if (GameObject* sounds = Find("AudioManager")) audio = Ref<AudioManager>(sounds->GetComponent<AudioManager>());

    // 4. Handling upgrade: quicker braking and accelerating.
    if (GM) {
        const float factor = HandlingFactor(*GM);
        timeToAccelerate *= factor;
        timeToBreak *= factor;
    }

    // 5.
    touch_anims.clear();

    // 6. The level's allowed time per car.
    if (GM) {
        const auto& times = GM->maxCarTime;
        const int map = GM->CurrentSelectedMap;
        if (map >= 0 && map < static_cast<int>(times.size()))
            timeUntilTimePenalty = times[static_cast<size_t>(map)];
        else
            LogLine("CarController: no maxCarTime for map ", map, "; ", car.name(), " keeps ",
                    timeUntilTimePenalty, " s");
    }

    // 7.
    CreateTouchableObject();
}

void CarController::SetGameManager(GameManager* gm) { GM = Ref<GameManager>(gm); }

void CarController::CreateTouchableObject() {
    GameObject* body = gameObject().FindChild("body");
    if (!body) return;
    GameObject* area = gameObject().world().CreateObject("TouchArea", body);
    area->SetLocalScale({1, 1, 1});
    area->SetLocalPosition({0, 0, 0});
    area->SetLocalEulerAngles({0, 0, 0});
    area->SetLayer(static_cast<int>(Layer::CarTouch));

    auto* box = area->AddComponent<BoxCollider>();
    Vec2 size{1, 1};
    if (auto* bodyBox = body->GetComponent<BoxCollider>()) size = bodyBox->GetSize();
    box->SetSize(size * 1.5f);
    // Only ever point-tested for taps; it never pushes anything.
    box->SetTrigger(true);
    TouchableObjectCollider = Ref<BoxCollider>(box);
}

void CarController::Update() {
    const float dt = Time::deltaTime();
    Move(dt);
    HandlePress();
    CountWaitingTime(dt);
}

void CarController::Move(float dt) {
    // A frame of up to a 60th of a second is one step (the tolerance keeps it so for float
    // frame times); a longer one, after a stall, is cut into equal steps of at most that, and
    // the car steers after each, as if the frames had come on time.
    const int steps = std::max(1, static_cast<int>(std::ceil(dt / kMaxMoveStep - 1e-3f)));
    const float step = dt / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        UpdateSpeed(step);
        gameObject().TranslateSelf({0, Speed * step});
        if (CarDrive* drive = drive_.get()) drive->Steer();
    }
}

void CarController::UpdateSpeed(float dt) {
    if (isStopped || isAutoStopped || isForcedStopped) {
        if (Speed > 0) {
            Speed -= optimalSpeed / timeToBreak * dt;
            if (Speed < 0) Speed = 0;
        }
        return;
    }
    // Both rates come from optimalSpeed, so a bonus takes longer to reach; a car already above
    // a lowered limit keeps its speed.
    const float top = optimalSpeed + bonusSpeed;
    if (Speed < top) {
        Speed += optimalSpeed / timeToAccelerate * dt;
        if (Speed > top) Speed = top;
    }
}

void CarController::HandlePress() {
    if (!Input::PressBegan()) return;
    if (isAccident || isUninteractable) return;
    Camera* camera = Camera::Main();
    if (!camera) return;
    const Vec2 screen = Input::PressPosition();
    const Vec2 point = camera->ScreenToWorldPoint(Vec3{screen.x, screen.y, 0}).xy();

    // With "no_stop", any press anywhere counts as this car's stop at its stop sign.
    if (GM && GM->playerHasUpgrade("no_stop") && stop_trigger) stop_trigger->RemoveCarFromStop(&gameObject());

    // Every car tests the press for itself, so one press toggles every car under it.
    BoxCollider* area = TouchableObjectCollider.get();
    if (area && area->OverlapPoint(point) && !isUnstoppable) Tap();
}

void CarController::Tap() {
    if (audio) audio->PlayAudio(isStopped ? "wind_opened" : "wind_closed", 0.65f);
    AndroidVibration::CreateOneShot(50, 5);
    isStopped = !isStopped;
    EventLog::Emit("car_tapped", {{"car", gameObject().name()}, {"stopped", isStopped}});

    for (const RoutineHandle& h : touch_anims) StopRoutine(h);
    touch_anims.clear();
    touch_anims.push_back(StartRoutine(TouchAnimation()));
}

void CarController::CountWaitingTime(float dt) {
    const bool ending = GM && GM->isEndingGame;
    // A car the lesson holds waits for the player's lesson, not for the traffic.
    if (ending || isAccident || isHeldByLesson) return;
    if (timeUntilTimePenalty > 0) {
        timeUntilTimePenalty -= dt;
        return;
    }
    if (auto* penalty = gameObject().GetComponent<CarPenalty>()) penalty->AddPenaltyOnCar("time", &gameObject());
    timeUntilTimePenalty = kRepeatedWaitingTime;
}

void CarController::OnDestroy() {
    EventLog::Emit("car_removed", {{"car", gameObject().name()}, {"by", removedBy.empty() ? "removed" : removedBy}});
}

Routine CarController::useSignals() {
    while (true) {
        co_await WaitSeconds{0.5};
        GameObject* arrows = animatedSignals.get();
        if (!arrows) continue;
        if (signals == 1) {
            arrows->SetActive(true);
            arrows->SetLocalEulerAngles({0, 0, 180});
        } else if (signals == 2) {
            arrows->SetActive(true);
            arrows->SetLocalEulerAngles({0, 0, 0});
        } else {
            arrows->SetActive(false);
        }
    }
}

Routine CarController::TouchAnimation() {
    Ref<SpriteRenderer> sprite(BodySprite(gameObject()));
    if (!sprite) co_return;
    // An earlier fade that was cut off starts over from full colour.
    if (isAnimationPlaying) sprite->color.a = 1;
    isAnimationPlaying = true;
    while (sprite && sprite->color.a >= 0.5f) {
        sprite->color.a -= 1.5f * Time::deltaTime();
        co_await NextFrame{};
    }
    while (sprite && sprite->color.a < 1) {
        sprite->color.a += 1.5f * Time::deltaTime();
        co_await NextFrame{};
    }
    if (sprite) sprite->color.a = 1;
    isAnimationPlaying = false;
}

}  // namespace ct
