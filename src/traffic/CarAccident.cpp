// The crash handling of CarController: a car's first solid contact either halts the level
// (the accident routine, with the revive offer) or, once per level, is absorbed by the
// revival upgrade, which removes the cars involved and lets play go on.
#include "traffic/CarAccident.h"

#include "actors/Pedestrian.h"
#include "actors/Train.h"
#include "app/AndroidVibration.h"
#include "game/GameManager.h"
#include "level/IngameInterface.h"
#include "level/TutorialManager.h"
#include "level/WarningAnimation.h"
#include "platform/core/EventLog.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Template.h"
#include "rules/CarPenalty.h"
#include "traffic/CarController.h"
#include "traffic/SpawnCars.h"

namespace ct {

namespace {

IngameInterface* FindHud() {
    GameObject* canvas = Find("Canvas");
    return canvas ? canvas->GetComponent<IngameInterface>() : nullptr;
}

GameManager* FindManager() {
    GameObject* manager = Find("GameManager");
    return manager ? manager->GetComponent<GameManager>() : nullptr;
}

SpawnCars* ActiveSpawner(const GameManager& gm) {
    GameObject* map = gm.MapObject.get();
    return map ? map->GetComponent<SpawnCars>() : nullptr;
}

// The scene flow adds GameManager::EndGame; until it has, a level cannot end and says so.
template <class G>
void CallEndGame(G& gm) {
    if constexpr (requires { gm.EndGame(); })
        gm.EndGame();
    else
        LogLine("CarController: GameManager has no EndGame(); the level cannot end");
}

bool IsTrain(const Collider* collider) {
    return collider && collider->gameObject().CompareTag("Train");
}

void SpeedUpAndClearTrains() {
    for (Train* train : FindObjectsOfType<Train>()) {
        train->StartRoutine(train->ForceSpeedUp());
        train->ClearHits();
    }
}

void PlaceHeart(const GameManager& gm, const GameObject& at) {
    const Vec3 p = at.position();
    Instantiate(gm.RevivalHeart, Vec3{p.x, p.y, 0}, 0.0f);
}

void MarkRemoved(GameObject& car, const char* by) {
    if (auto* controller = car.GetComponent<CarController>()) controller->removedBy = by;
}

}  // namespace

void CarController::OnCollisionEnter(const Collision& collision) {
    GameObject& car = gameObject();
    GameObject* other = collision.collider ? &collision.collider->gameObject() : nullptr;
    GameObject* own = collision.otherCollider ? &collision.otherCollider->gameObject() : nullptr;

    // 1. Every car we touched, even while the level already stands still.
    for (GameObject* part : {other, own}) {
        GameObject* owner = part ? part->parent() : nullptr;
        if (owner && owner != &car && owner->CompareTag("Car")) allHitObjects.emplace_back(owner);
    }

    // 2. The second car of a crash (and every later bump) only records the hit.
    if (isAccident) return;

    // 3-4.
    AndroidVibration::CreateOneShot(accident::kVibrationMs, accident::kVibrationAmplitude);
    IngameInterface* hud = FindHud();
    if (hud) hud->immuneToPenalty = true;
    for (Train* train : FindObjectsOfType<Train>()) train->slow = true;

    GameManager* gm = GM.get();
    const bool revivalEnabled = gm && gm->isRevivalUpgradeEnabled;
    const bool revivalInTransition = gm && gm->isRevivalUpgradeInTransition;

    // 5. An accident: the level halts.
    if (!revivalEnabled && !revivalInTransition) {
        LogLine("Accident()");
        isStopped = true;
        isAccident = true;
        Speed = 0;
        signals = 3;
        if (own && !own->CompareTag("Train")) {
            if (GameObject* owner = own->parent()) {
                if (auto* controller = owner->GetComponent<CarController>()) {
                    controller->isStopped = true;
                    controller->Speed = 0;
                    controller->signals = 3;
                }
                // A wreck is no longer a car to the rules that look for cars by tag.
                owner->SetTag("Default");
            }
        }
        StartRoutine(Accident(collision));
        return;
    }

    // 6. Just after the upgrade absorbed a crash: the pile-up of that crash is ignored.
    if (revivalInTransition) return;

    // 7. The revival upgrade absorbs this crash, once per level.
    gm->isRevivalUpgradeInTransition = true;
    gm->StartRoutine(gm->RemoveRevivalTransition());
    gm->isRevivalUpgradeEnabled = false;
    LogLine("Revival upgrade activated!");
    if (hud) hud->immuneToPenalty = false;
    EventLog::Emit("revival", {{"car", car.name()}});

    if ((other && other->CompareTag("Train")) || (own && own->CompareTag("Train"))) {
        LogLine("Collision between car and train.");
        PlaceHeart(*gm, car);
    } else {
        GameObject* otherCar = other ? other->parent() : nullptr;
        if (otherCar == &car) otherCar = own;
        if (otherCar) PlaceHeart(*gm, *otherCar);
        PlaceHeart(*gm, car);
        if (otherCar) {
            MarkRemoved(*otherCar, "revival");
            Destroy(otherCar);
        }
    }

    SpeedUpAndClearTrains();
    DestroyAllHitCars();
    removedBy = "revival";
    Destroy(&car);
}

void CarController::DestroyAllHitCars() {
    for (const Ref<GameObject>& hit : allHitObjects) {
        GameObject* object = hit.get();
        if (!object || object == &gameObject()) continue;
        MarkRemoved(*object, "revival");
        Destroy(object);
    }
}

Routine CarController::Accident(Collision collision) {
    // The contact's colliders may be gone by the time the player answers (a train clears its
    // hits, a car is removed): keep handles, not the raw pointers of the report.
    const Ref<Collider> otherCollider(collision.collider);
    const Ref<Collider> ownCollider(collision.otherCollider);
    EventLog::Emit("accident", {{"car", gameObject().name()}});
    // A lesson's hint must not stand over the revive offer or the reward panel.
    TutorialManager::EndLessonIn(gameObject().world());

    // 1. The whole level halts.
    for (CarController* c : FindObjectsOfType<CarController>()) {
        c->isForcedStopped = true;
        c->isAccident = true;
    }
    for (Pedestrian* p : FindObjectsOfType<Pedestrian>()) p->isStayingOnRed = true;

    // 2. The accident marker on this car (it costs no points).
    GameManager* gm = FindManager();
    if (auto* penalty = gameObject().GetComponent<CarPenalty>()) penalty->AddPenaltyOnCar("accident", &gameObject());
    if (!gm) {
        LogLine("CarController: no GameManager; the accident cannot end the level");
        co_return;
    }

    // 3.
    if (SpawnCars* spawner = ActiveSpawner(*gm)) spawner->canSpawnCars = false;

    // 4. One revive per level: without it the level ends at once.
    if (!gm->canPlayerRevive || gm->isPlayerInRevivePopUp) {
        if (!gm->isPlayerInRevivePopUp) CallEndGame(*gm);
        co_return;
    }
    co_await WaitSeconds{accident::kReviveOfferDelay};

    // 5. The revive offer.
    gm = FindManager();
    if (!gm) co_return;
    if (GameObject* warnings = Find("Canvas/Warnings")) {
        if (GameObject* respawn = warnings->FindChild("respawn")) {
            if (auto* popUp = respawn->GetComponent<WarningAnimation>()) popUp->Open();
        }
    }
    gm->canPlayerRevive = false;
    gm->isPlayerInRevivePopUp = false;
    gm->reviveState = 0;
    EventLog::Emit("revive_offered");

    // 6. The pop-up answers through reviveState.
    while (true) {
        gm = FindManager();
        if (!gm) co_return;
        const int answer = gm->reviveState;
        if (answer == 0) {
            co_await NextFrame{};
            continue;
        }
        if (answer == 1 || answer == 2) {
            if (answer == 1) gm->player_diamonds -= accident::kReviveDiamonds;
            gm->reviveState = 0;
            co_await WaitSeconds{accident::kContinueDelay};
            Collision contact;
            contact.collider = otherCollider.get();
            contact.otherCollider = ownCollider.get();
            ContinueGame(contact);
        } else if (answer == -1) {
            gm->reviveState = 0;
            CallEndGame(*gm);
        }
        co_return;
    }
}

void CarController::ContinueGame(const Collision& collision) {
    // 1. The train of this crash goes first.
    for (const Collider* part : {collision.collider, collision.otherCollider}) {
        if (!IsTrain(part)) continue;
        if (Train* train = part->gameObject().GetComponentInParent<Train>()) train->StartRoutine(train->ForceSpeedUp());
        break;
    }

    // 2.
    GameManager* gm = FindManager();
    if (gm) {
        if (SpawnCars* spawner = ActiveSpawner(*gm)) spawner->canSpawnCars = true;
    }
    IngameInterface* hud = FindHud();
    if (hud) hud->immuneToPenalty = false;

    // 3-4.
    SpeedUpAndClearTrains();
    for (Pedestrian* p : FindObjectsOfType<Pedestrian>()) p->isStayingOnRed = false;

    // 5. Every car, this one included, gives way to a heart; the spawner fills the map again.
    if (hud) hud->DestroyAllCars();
}

}  // namespace ct
