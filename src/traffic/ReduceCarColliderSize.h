#pragma once
// Shrinks the car body's collision box per car model, so that cars may pass close without
// touching where their art has rounded corners.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ct {

class ReduceCarColliderSize : public Component {
public:
    Vec2 scale{1, 1};   // factors for the box's width and height

    static void Register();
    void Start() override;
};

}  // namespace ct
