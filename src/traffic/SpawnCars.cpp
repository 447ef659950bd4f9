#include "traffic/SpawnCars.h"

#include <algorithm>

#include "game/GameManager.h"
#include "level/TutorialManager.h"
#include "platform/core/EventLog.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Template.h"
#include "rules/CarPenalty.h"
#include "traffic/CarAutoBreak.h"
#include "traffic/CarController.h"
#include "traffic/CarDrive.h"
#include "traffic/DestroyAfter.h"
#include "traffic/Traffic.h"

namespace ct {

namespace {

// Cars are named model + "#" + a number that runs over the whole game, so events can tell
// two cars of one model apart.
int NextCarNumber() {
    static int number = 0;
    return ++number;
}

// The slower-spawning upgrade family: only the highest grade owned counts.
float SlowerSpawnFactor(const GameManager& gm) {
    if (gm.playerHasUpgrade("slower_spawn_3")) return 1.3f;
    if (gm.playerHasUpgrade("slower_spawn_2")) return 1.2f;
    if (gm.playerHasUpgrade("slower_spawn_1")) return 1.1f;
    return 1.0f;
}

}  // namespace

void SpawnCars::Register() {
    ComponentRegistry::Instance()
        .Add<SpawnCars>("SpawnCars")
        .Field("cars", &SpawnCars::cars)
        .Field("instructions", &SpawnCars::instructions)
        .Field("isRandom", &SpawnCars::isRandom)
        .Field("mapFromTheMenu", &SpawnCars::mapFromTheMenu)
        .Field("rateRangeMin", &SpawnCars::rateRangeMin)
        .Field("rateRangeMax", &SpawnCars::rateRangeMax)
        .Field("rateReducedPer5Seconds", &SpawnCars::rateReducedPer5Seconds)
        .Field("reducedRate", &SpawnCars::reducedRate)
        .Field("canSpawnCars", &SpawnCars::canSpawnCars)
        .Field("startingPointsTimerName", &SpawnCars::startingPointsTimerName)
        .Field("startingPointsTimerTime", &SpawnCars::startingPointsTimerTime)
        .Field("availablePoints", &SpawnCars::availablePoints);
}

void SpawnCars::Awake() {
    GameObject* manager = Find("GameManager");
    if (manager) GM = Ref<GameManager>(manager->GetComponent<GameManager>());
    // The tutorial manager sits on the camera; a scene without either is a test setup.
    GameObject* camera = Find("Main Camera");
    if (camera) TM = Ref<TutorialManager>(camera->GetComponent<TutorialManager>());
    if (!GM || !TM) isTestingGame = true;

    traffic = Ref<Traffic>(GetComponent<Traffic>());
    startingPointsTimerName.clear();
    if (traffic) startingPointsTimerName = traffic->startPoints;
    startingPointsTimerTime.assign(startingPointsTimerName.size(), 0.0f);
}

void SpawnCars::Start() {
    StartRoutine(SpawningPointsTime());
    Waypoints = Ref<GameObject>(Find("Waypoints"));

    if (GM) {
        const float slower = SlowerSpawnFactor(*GM);
        rateRangeMin *= slower;
        rateRangeMax *= slower;

        // Only the models the player owns join the traffic, in the game's order.
        cars.clear();
        for (const TemplateRef& model : GM->game_cars)
            if (model && GM->playerHasCar(model->name())) cars.push_back(model);
    }

    StartRoutine(AutoSpawn());
    StartRoutine(ReduceRatesCoroutine());
}

std::string SpawnCars::getAvailableSpawningPoint() {
    availablePoints.clear();
    for (size_t i = 0; i < startingPointsTimerTime.size(); ++i)
        if (startingPointsTimerTime[i] <= 0) availablePoints.push_back(static_cast<int>(i));
    const int chosen = availablePoints[static_cast<size_t>(Random::Range(0, static_cast<int>(availablePoints.size())))];
    startingPointsTimerTime[static_cast<size_t>(chosen)] = kEntryBusyTime;
    return startingPointsTimerName[static_cast<size_t>(chosen)];
}

float SpawnCars::TimeUntilEmpty() const {
    if (startingPointsTimerTime.empty()) return 1000;
    float soonest = startingPointsTimerTime.front();
    for (float t : startingPointsTimerTime) {
        if (t <= 0) return 0;
        soonest = std::min(soonest, t);
    }
    return soonest;
}

void SpawnCars::ReduceRates() {
    if (reducedRate < kMaxReducedRate) reducedRate += rateReducedPer5Seconds / 100.0f;
}

float SpawnCars::DrawInterval() const {
    const float f = 1 - reducedRate;
    return Random::Range(rateRangeMin * f, rateRangeMax * f);
}

Routine SpawnCars::SpawningPointsTime() {
    while (true) {
        const float dt = Time::deltaTime();
        for (float& t : startingPointsTimerTime) {
            if (t <= 0)
                t = 0;
            else
                t -= dt;
        }
        co_await NextFrame{};
    }
}

Routine SpawnCars::ReduceRatesCoroutine() {
    while (true) {
        co_await WaitSeconds{5};
        ReduceRates();
    }
}

Routine SpawnCars::AutoSpawn() {
    // While a lesson holds the player's attention, no car comes.
    auto lessonOn = [this] { return TM && TM->isOn; };
    while (lessonOn()) co_await NextFrame{};
    for (int i = 1; i < kMaxCarsPerMap; ++i) {
        while (lessonOn()) co_await NextFrame{};
        while (!canSpawnCars) co_await NextFrame{};

        if (TimeUntilEmpty() > 0) {
            Log::Write("Special case: All spawning points are busy. Waiting extra time until spawning a car!");
            while (TimeUntilEmpty() > 0) co_await WaitSeconds{0.25};
        }

        // Drawn before the car is sent and waited after it; waiting for a busy entry adds to it.
        const float interval = DrawInterval();
        const std::string entry = getAvailableSpawningPoint();
        if (cars.empty()) co_return;  // the player owns none of the models: no traffic

        SpawnOne(entry);
        co_await WaitSeconds{interval};
    }
}

GameObject* SpawnCars::SpawnOne(const std::string& entry) {
    const TemplateRef& model = cars[static_cast<size_t>(Random::Range(0, static_cast<int>(cars.size())))];

    // Level cars live under "maps", beside the map; the menu's cars at the top of the scene.
    GameObject* parent = nullptr;
    if (!mapFromTheMenu) {
        if (GM && GM->MapObject)
            parent = GM->MapObject->parent();
        else
            parent = gameObject().parent();  // no game manager (a test scene): beside this map
    }
    GameObject* car = Instantiate(model, parent);
    car->SetName(model->name() + "#" + std::to_string(NextCarNumber()));
    EventLog::Emit("car_spawned", {{"car", car->name()}, {"model", model->name()}, {"entry", entry}});

    if (CarDrive* drive = car->GetComponent<CarDrive>()) {
        drive->traffic = traffic;
        drive->ConstructRandomPath(entry);
        drive->StartRoutine(drive->drive());
    }

    if (mapFromTheMenu) {
        // Decoration: it cannot be touched, is never judged, meets nothing and goes away by
        // itself.
        if (auto* penalty = car->GetComponent<CarPenalty>()) penalty->SetEnabled(false);
        if (auto* brake = car->GetComponent<CarAutoBreak>()) brake->enable = false;
        if (GameObject* body = car->FindChild("body"))
            if (auto* box = body->GetComponent<BoxCollider>()) box->SetEnabled(false);
        if (auto* controller = car->GetComponent<CarController>()) {
            controller->TouchableObjectCollider.reset();
            controller->isUninteractable = true;
        }
        car->AddComponent<DestroyAfter>();
    }
    return car;
}

}  // namespace ct
