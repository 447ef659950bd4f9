#pragma once
// A speed zone that draws each car's allowance above its cruising speed at random, shrunk by
// the player's "speeding_cars" upgrades owned at that moment.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace ct {

class GameManager;

class RandomSpeedBoost : public Component {
public:
    float minSpeed = 0.1f;
    float maxSpeed = 0.25f;

    static void Register();

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

private:
    Ref<GameManager> GM;
};

}  // namespace ct
