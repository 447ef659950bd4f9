/*
 * Turns layer names into numbers and back through one table, whose order must follow the Layer
 * enum because a name's position is its number.
 */
#include "platform/core/Layers.h"

namespace ct {
namespace {
constexpr const char* kNames[] = {"Default", "Car", "CarSensor", "CarTouch", "MapArea", "Pedestrian", "Train", "UI"};
}

int LayerFromName(std::string_view name) {
    for (int i = 0; i < static_cast<int>(Layer::Count); ++i)
        if (name == kNames[i]) return i;
    return -1;
}

const char* LayerName(int layer) {
    if (layer < 0 || layer >= static_cast<int>(Layer::Count)) return "?";
    return kNames[layer];
}

}  // namespace ct
