/*
 * Runs a junction's lights in an endless routine: the current group gets green, then yellow, then
 * every light goes red and the next group takes its turn. Start launches the routine, which keeps
 * the current group in thisGroup and asks GroupOf which lights belong to it. With an empty
 * green_time it ends before touching a light.
 */
#include "rules/TrafficLightSystem.h"

#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "rules/TrafficLight.h"

namespace ct {

void TrafficLightSystem::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance()
        .Add<TrafficLightSystem>("TrafficLightSystem")
        .Field("traffic_lights", &TrafficLightSystem::traffic_lights)
        .Field("tlight_group", &TrafficLightSystem::tlight_group)
        .Field("green_time", &TrafficLightSystem::green_time)
        .Field("yellow_time", &TrafficLightSystem::yellow_time)
        .Field("first_green_group", &TrafficLightSystem::first_green_group);
}

void TrafficLightSystem::Start() { StartRoutine(Work()); }

Routine TrafficLightSystem::Work() {
    // Without groups there is nothing to cycle (and no count to wrap the group number by).
    if (green_time.empty()) {
        LogLine("TrafficLightSystem ", gameObject().name(), ": no green_time, lights left alone");
        co_return;
    }
    const int groups = static_cast<int>(green_time.size());
    thisGroup = first_green_group;
    for (;;) {
        for (size_t i = 0; i < traffic_lights.size(); ++i)
            if (TrafficLight* light = traffic_lights[i].get())
                light->SetColor(GroupOf(i) == thisGroup ? TrafficLight::kGreen : TrafficLight::kRed, "controller");

        const bool known = thisGroup >= 0 && thisGroup < groups;
        // A first_green_group outside the list gets no green wait, but the yellow wait still runs
        // before the wrap below brings the number into range.
        co_await WaitSeconds{known ? green_time[static_cast<size_t>(thisGroup)] : 0.0f};

        for (size_t i = 0; i < traffic_lights.size(); ++i)
            if (TrafficLight* light = traffic_lights[i].get(); light && GroupOf(i) == thisGroup)
                light->SetColor(TrafficLight::kYellow, "controller");
        co_await WaitSeconds{yellow_time + 1};

        for (const auto& ref : traffic_lights)
            if (TrafficLight* light = ref.get()) light->SetColor(TrafficLight::kRed, "controller");
        // Adding groups before the second remainder keeps a negative start in range: with 3
        // groups, -5 gives -4, then -1, then 2.
        thisGroup = ((thisGroup + 1) % groups + groups) % groups;
    }
}

}  // namespace ct
