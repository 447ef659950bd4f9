#pragma once
// A speed zone that gives every car the same allowance above its cruising speed. The player's
// "speeding_cars" upgrades shrink the allowance (and that of RandomSpeedBoost zones).
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace ct {

class GameManager;

class CarSpeedBonus : public Component {
public:
    float bonusSpeed = 0.25f;

    static void Register();

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    float finalBonus() const { return finalBonusSpeed; }

    // The factor of the highest "speeding_cars" grade the player owns (1 without a game manager).
    static float UpgradeFactor(const GameManager* gm);

private:
    float finalBonusSpeed = 0;
    Ref<GameManager> GM;
};

}  // namespace ct
