#pragma once
// The waiting area in front of a crossing guarded by traffic lights. Every half second each
// person inside who is heading over one of its crossings may go only while the cars' light
// of that crossing is red long enough for the walk to the far side.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace ct {

class Pedestrian;
class PedestrianNode;
class TrafficLight;

class RedlightDependent : public Component {
public:
    static void Register();

    std::vector<Ref<Pedestrian>> pedestriansInside;
    // Parallel lists: crossing k is guarded by trafficLights[k] and ends at pedestrianNodes[k].
    std::vector<Ref<TrafficLight>> trafficLights;
    std::vector<Ref<PedestrianNode>> pedestrianNodes;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    static bool canPedestrianPass(float distance, const TrafficLight& TL, const Pedestrian& p);
    Routine DoStuff();
};

}  // namespace ct
