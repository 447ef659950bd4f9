#pragma once
// A train that crosses the map on a random schedule, shoves the cars in its way and stops
// after a hit until it is made to go again. Its warning shows for the whole of every run.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace ct {

class Train : public Component {
public:
    static void Register();

    Vec2 initialPosition;
    std::string direction;
    float final_x = 20;
    float min_cooldown = 10;
    float max_cooldown = 15;
    float optimalSpeed = 0.5f;
    float speed = 0.5f;
    Ref<GameObject> warning;
    bool slow = false;
    std::vector<Ref<GameObject>> hitCars;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;
    Routine TrainDrive();
    Routine ForceSpeedUp();
    void ClearHits();
};

}  // namespace ct
