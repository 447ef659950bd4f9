#pragma once
// Anything that draws in world space: sprite renderers, the road surface of a map. The render
// system draws every active, enabled drawable each frame, in (sortingOrder, creation) order.
#include "platform/core/Component.h"

namespace ct {

class Draw2D;

class WorldDrawable : public Component {
public:
    int sortingOrder = 0;
    virtual void DrawWorld(Draw2D& draw) = 0;
};

}  // namespace ct
