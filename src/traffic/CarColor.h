#pragma once
// One painted part of a car. The "body" draws the car's colour index when it is created; every
// painted part (the body included) copies that index at its first frame and shows its own
// sprite of that index, so the parts of one car match while two cars choose independently.
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Sprite.h"

namespace ct {

class CarColor : public Component {
public:
    bool chooseRandomly = true;          // authored; nothing reads it
    std::vector<Sprite> availableColors; // this part's colour variants (on the body: the model's)
    int colorchosen = -1;                // index into availableColors; -1 = not chosen yet

    static void Register();

    void Awake() override;
    void Start() override;
};

}  // namespace ct
