#pragma once
// The car's own driver: owns its speed and pushes the car forward along its heading (local +y)
// every frame, brakes and accelerates, turns a player's tap on the car into stop or go, shows
// the turn-signal arrows, plays the short fade that confirms a tap, and counts down the time
// the car may stay on the map. CarDrive chooses the heading; this component only moves.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/scene/FieldReader.h"

namespace ct {

class AudioManager;
class BoxCollider;
class CarDrive;
class GameManager;
class StopSignTrigger;

class CarController : public Component {
public:
    float Speed = 0;                 // current speed along the heading, units per second
    float optimalSpeed = 0.075f;     // cruising speed; also the reference of both rates
    float bonusSpeed = 0;            // extra speed allowed above optimalSpeed (speed zones)
    float timeToAccelerate = 1;      // seconds from 0 to optimalSpeed
    float timeToBreak = 1.25f;       // seconds from optimalSpeed to 0
    int signals = 0;                 // 0 none, 1 left, 2 right, 3 crashed (arrows hidden)
    bool isStopped = true;           // the player's command; toggled by taps
    bool isAutoStopped = false;      // written every frame by the auto-brake
    bool isAccident = false;         // traffic halted: taps and the waiting count are ignored
    bool isUnstoppable = false;      // taps do nothing (tutorial)
    bool isForcedStopped = false;    // brake to a stand whatever the player says
    bool isUninteractable = false;   // ignores presses completely (menu cars)
    bool isHeldByLesson = false;     // a lesson holds the car: its waiting time does not run
    float timeUntilTimePenalty = 60; // seconds left until the next waiting-time penalty
    int bodyOrderInLayer = 2;        // drawing order of the "body" sprite
    TemplateRef SignalArrowsGO;      // optional template replacing the "SignalArrows" child

private:
    bool isAnimationPlaying = false;
    Ref<GameObject> animatedSignals;
    Ref<GameManager> GM;
    Ref<AudioManager> audio;
    std::vector<RoutineHandle> touch_anims;
    Ref<CarDrive> drive_;

public:
    Ref<StopSignTrigger> stop_trigger;          // the stop area the car is in right now
    Ref<BoxCollider> TouchableObjectCollider;  // the tap area, made at the first frame
    std::vector<Ref<GameObject>> allHitObjects;  // cars this car has touched

    // Why the car goes away, for the "car_removed" event; whoever removes a car may set it
    // before the removal ("exit", "accident" ...). Empty means "removed".
    std::string removedBy;

    // The waiting time a car gets once it has been charged, and every time after that.
    static constexpr float kRepeatedWaitingTime = 15.0f;
    // The longest step of a move: a longer frame is driven as several steps, steering after
    // each, so that a car follows its route at any frame time.
    static constexpr float kMaxMoveStep = 1.0f / 60;

    static void Register();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void CreateTouchableObject();
    Routine useSignals();
    Routine TouchAnimation();

    // Crashes (CarAccident.cpp): the first solid contact halts the level or, once per level,
    // is absorbed by the revival upgrade.
    void OnCollisionEnter(const Collision& collision) override;
    Routine Accident(Collision collision);
    void DestroyAllHitCars();
    void ContinueGame(const Collision& collision);

    bool animationPlaying() const { return isAnimationPlaying; }
    // The manager whose revival state judges this car's crashes (Start takes the scene's
    // "GameManager"); a benchmark with several maps in play gives each map one of its own.
    void SetGameManager(GameManager* gm);
    GameObject* signalArrows() const { return animatedSignals.get(); }

private:
    void UpdateSpeed(float dt);
    void Move(float dt);
    void HandlePress();
    void Tap();
    void CountWaitingTime(float dt);
};

}  // namespace ct
