#pragma once
// A train that crosses the map on a random schedule, shoves the cars in its way and stops
// after a hit until it is made to go again. Its warning shows for the whole of every run.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace ct {

class Train : public Component {
public:
    static void Register();

    // The runs a train can make, by the name in `direction`: each goes along one axis, a unit
    // step at a time; `final_x` is the end coordinate on that axis.
    struct Direction {
        std::string_view name;
        Vec2 step;
    };
    static constexpr Direction kDirections[] = {
        {"LEFT-RIGHT", {1, 0}}, {"RIGHT-LEFT", {-1, 0}}, {"TOP-DOWN", {0, -1}}, {"DOWN-TOP", {0, 1}}};
    // The step of a direction's name; nothing for any other name (such a train never moves).
    static std::optional<Vec2> StepOf(std::string_view direction);
    // Whether a run stepping so has still to go from `at` before it reaches `end`.
    static bool RunGoesOn(Vec2 step, Vec2 at, float end);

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
