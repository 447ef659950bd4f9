#pragma once
// Sends the cars of a map: at random, shrinking intervals it takes a free entry point, picks
// one of the car models the player owns, creates the car, builds its route from that entry
// and starts it. An entry is busy for 3 s after a car left it (LockRoad keeps it busy while a
// car still stands in it). On the menu's decorative map the cars are for show: untouchable,
// and they remove themselves after a while.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/scene/FieldReader.h"

namespace ct {

class GameManager;
class TutorialManager;
class Traffic;

class SpawnCars : public Component {
public:
    std::vector<TemplateRef> cars;   // the models to choose from; rebuilt at the first frame
    std::string instructions;        // authored; nothing reads it
    bool isRandom = false;           // authored; nothing reads it
    bool mapFromTheMenu = false;     // the menu's decorative map

private:
    Ref<GameObject> Waypoints;

public:
    float rateRangeMin = 3;              // seconds: lower bound of the base interval
    float rateRangeMax = 6;              // seconds: upper bound of the base interval
    float rateReducedPer5Seconds = 2;    // percent the interval shrinks every 5 s
    float reducedRate = 0;               // current shrink: intervals are times (1 - reducedRate)
    bool canSpawnCars = true;            // spawning waits while false

private:
    Ref<GameManager> GM;
    Ref<TutorialManager> TM;  // the lessons of the first levels, on "Main Camera"
    Ref<Traffic> traffic;

public:
    std::vector<std::string> startingPointsTimerName;  // entry names, as traffic.startPoints
    std::vector<float> startingPointsTimerTime;        // per entry: seconds until it is free
    std::vector<int> availablePoints;                  // scratch: indices of the free entries

private:
    bool isTestingGame = false;

public:
    // How long an entry stays busy after a car was sent from it.
    static constexpr float kEntryBusyTime = 3.0f;
    // The shrink stops growing once it has passed this.
    static constexpr float kMaxReducedRate = 0.75f;
    static constexpr int kMaxCarsPerMap = 1000;  // the count stops below it: 999 cars

    static void Register();

    void Awake() override;
    void Start() override;

    // Takes a free entry at random, marks it busy and returns its name. Only called while an
    // entry is free.
    std::string getAvailableSpawningPoint();
    // Seconds until the first entry is free: 0 when one is free, 1000 without entries.
    float TimeUntilEmpty() const;
    // One shrink step of the interval.
    void ReduceRates();
    // The next interval between two cars, drawn from the current bounds.
    float DrawInterval() const;

    Routine AutoSpawn();
    Routine SpawningPointsTime();
    Routine ReduceRatesCoroutine();

    bool testingGame() const { return isTestingGame; }

    // Creates one car of a random owned model at `entry` and starts it on its route (the
    // spawn loop's own step; the level benchmark sends its cars through it too). Needs a
    // model: only called once `cars` is filled at the first frame.
    GameObject* SpawnOne(const std::string& entry);
};

}  // namespace ct
