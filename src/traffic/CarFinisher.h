#pragma once
// The finish area near the end of every road that leaves the map: a car that drives out of it
// counts as passed and pays its bonus coins into the level's reward, unless it was penalised
// in the last 5 seconds. A floating money label, the exit markers' animation, a sound and a
// buzz confirm it. The car drives on; the removal area further out takes it away.
#include "platform/core/Component.h"

namespace ct {

class AudioManager;
class AudioSource;
class GameManager;
class SpawnCars;

class CarFinisher : public Component {
public:
    static void Register();

    static constexpr float kBonusVolume = 0.65f;

    Ref<SpawnCars> spawncars;  // the active map's spawner, looked up until found

    void Start() override;
    void Update() override;
    void OnTriggerExit(Collider& other) override;
    // "+N" and the coin over the car, kept inside the screen and below the HUD's top panel.
    void ShowMoneyLabel(GameObject& car, int value);

private:

    Ref<AudioManager> audioT;
    Ref<AudioSource> source;
    Ref<GameManager> GM;
};

}  // namespace ct
