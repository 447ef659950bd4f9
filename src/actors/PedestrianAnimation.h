#pragma once
// The walking picture of a person, on the first child of the pedestrian: cycles the frames
// of the walking direction while the person walks, shows the standing picture otherwise.
#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/render/Sprite.h"

namespace ct {

class Pedestrian;
class SpriteRenderer;

class PedestrianAnimation : public Component {
public:
    static void Register();

    std::vector<Sprite> left, right, top, bot;  // walking frames for directions 3, 1, 0, 2
    std::array<Sprite, 4> idle;                  // standing picture per direction 0..3

    void Start() override;
    void Update() override;
    void ChangeDirection(int dir);
    Routine Anim();

    int currentDirection() const { return direction; }
    bool walking() const { return isWalking; }

private:
    bool isWalking = false;
    int direction = 0;
    SpriteRenderer* SR = nullptr;
    const std::vector<Sprite>* sprites = &top;
    // The person this picture walks for (the parent's), found once per parent.
    const GameObject* personOf_ = nullptr;
    Ref<Pedestrian> person_;
};

}  // namespace ct
