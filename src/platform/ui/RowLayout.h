#pragma once
// Lays the listed elements that are active out in one row centred on their parent, `spacing`
// apart from centre to centre, each keeping its height: a row of buttons with one hidden
// closes up instead of keeping an empty slot.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace ct {

class RectTransform;

class RowLayout : public Component {
public:
    std::vector<Ref<GameObject>> items;
    float spacing = 132;

    void Update() override;

private:
    std::vector<RectTransform*> shown_;  // this frame's active items, kept to spare an allocation
};

}  // namespace ct
