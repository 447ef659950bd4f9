// The one table of which physics layers meet. Box2D filter bits (category = the layer's bit,
// mask = its row) come from here, so the table is the whole truth about who sees whom.
#include "platform/core/Layers.h"
#include "platform/physics/Physics.h"

namespace ct {
namespace {

constexpr int B(Layer l) { return LayerBit(l); }

// Row = a layer, bits = the layers it meets. Keep it symmetric: Box2D only pairs two fixtures
// when each one's mask holds the other's category.
//  - A car's solid body meets other cars, trains, car sensors (the sensor is a trigger) and map
//    areas; it is the only collider of a car that reaches a map area, so an area counts a car
//    once.
//  - The tap area of a car meets nothing: taps are point tests.
//  - Pedestrians only meet map areas (crossings); they find cars by ray.
//  - Untouched objects stay on Default and still meet cars, so a forgotten layer shows up as an
//    obstacle rather than as a silent hole.
constexpr int kMeets[static_cast<int>(Layer::Count)] = {
    /* Default    */ B(Layer::Default) | B(Layer::Car),
    /* Car        */ B(Layer::Default) | B(Layer::Car) | B(Layer::CarSensor) | B(Layer::MapArea) | B(Layer::Train),
    /* CarSensor  */ B(Layer::Car) | B(Layer::Train),
    /* CarTouch   */ 0,
    /* MapArea    */ B(Layer::Car) | B(Layer::Pedestrian),
    /* Pedestrian */ B(Layer::MapArea),
    /* Train      */ B(Layer::Car) | B(Layer::CarSensor),
    /* UI         */ 0,
};

constexpr bool Symmetric() {
    constexpr int n = static_cast<int>(Layer::Count);
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b)
            if (((kMeets[a] >> b) & 1) != ((kMeets[b] >> a) & 1)) return false;
    return true;
}
static_assert(Symmetric(), "the layer table must be symmetric");

bool InTable(int layer) { return layer >= 0 && layer < static_cast<int>(Layer::Count); }

}  // namespace

int Physics::LayerCollisionMask(int layer) { return InTable(layer) ? kMeets[layer] : 0; }

bool Physics::LayersMeet(int layerA, int layerB) {
    return InTable(layerA) && InTable(layerB) && ((kMeets[layerA] >> layerB) & 1) != 0;
}

}  // namespace ct
