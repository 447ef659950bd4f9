#pragma once
// A junction controller: one group of lights at a time is green while every other light is
// red. The green group turns yellow, then the next group turns green at the moment the old one
// turns red (no all-red interval). The lights keep their own cycles running too.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace ct {

class TrafficLight;

class TrafficLightSystem : public Component {
public:
    std::vector<Ref<TrafficLight>> traffic_lights;
    std::vector<int> tlight_group;   // group of each light, parallel to traffic_lights
    std::vector<float> green_time;   // green seconds per group; its length is the group count
    float yellow_time = 2;           // the yellow wait is this plus 1 s
    int first_green_group = 0;

    static void Register();

    void Start() override;
    Routine Work();

    int currentGroup() const { return thisGroup; }
    // The group of traffic_lights[light]; -1 (no group, never green) past the end of tlight_group.
    int GroupOf(size_t light) const { return light < tlight_group.size() ? tlight_group[light] : -1; }

private:
    int thisGroup = 0;
};

}  // namespace ct
