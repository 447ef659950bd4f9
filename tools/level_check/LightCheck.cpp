// Traffic lights: a controller's first group is green at the start, every other light red,
// both in the authored colours and on the map once everything has started.
#include "level_check/LevelCheck.h"

#include <string>

#include "platform/core/World.h"
#include "rules/TrafficLight.h"
#include "rules/TrafficLightSystem.h"

namespace ct::check {

namespace {
// A value outside the three colours keeps its number, so the finding still shows what was
// authored.
std::string ColourName(int c) {
    switch (c) {
        case TrafficLight::kGreen: return "green";
        case TrafficLight::kYellow: return "yellow";
        case TrafficLight::kRed: return "red";
        default: return "colour " + std::to_string(c);
    }
}
}  // namespace

// Expects CheckMap's frames to have run, since `color` is compared as it stands after the start. A
// light can yield two findings, one for its authored colour and one for its live colour.
void CheckLights(const MapUnderCheck& map, Findings& findings) {
    for (TrafficLightSystem* system : FindObjectsOfType<TrafficLightSystem>()) {
        const std::string where = map.PathOf(system->gameObject());
        const int groups = static_cast<int>(system->green_time.size());
        const int first = system->first_green_group;
        // Tested ahead of the range, because with no groups every first_green_group would be out
        // of range and the message would miss the cause.
        if (groups == 0) {
            findings.Add(map.file, where, "the controller has no green_time: its lights are never switched");
            continue;
        }
        // Groups count from 0, so with two groups a first_green_group of 2 is refused. Without a
        // valid first group no light has an expected colour, hence the skip.
        if (first < 0 || first >= groups) {
            findings.Add(map.file, where, "first_green_group " + std::to_string(first) + " is none of its " +
                                              std::to_string(groups) + " groups");
            continue;
        }
        bool firstHasLight = false;
        for (size_t i = 0; i < system->traffic_lights.size(); ++i) {
            const TrafficLight* light = system->traffic_lights[i].get();
            if (!light) {
                findings.Add(map.file, where, "traffic_lights[" + std::to_string(i) + "] is missing");
                continue;
            }
            // The group comes from the light's index in the list, so a missing entry does not
            // shift the lights after it.
            const int group = system->GroupOf(i);
            const int expected = group == first ? TrafficLight::kGreen : TrafficLight::kRed;
            // Set before the colours are compared: a wrongly coloured light still counts as
            // present in the first group, while a missing one does not.
            firstHasLight |= group == first;
            const std::string lightPath = map.PathOf(light->gameObject());
            const std::string role = "group " + std::to_string(group) + " of " + where + ", which opens with group " +
                                     std::to_string(first) + " green and every other light red";
            if (light->initialColor != expected)
                findings.Add(map.file, lightPath,
                             "authored " + ColourName(light->initialColor) + " (initialColor) but it is in " + role);
            if (light->color != expected)
                findings.Add(map.file, lightPath, "shows " + ColourName(light->color) + " at the start but it is in " + role);
        }
        // Also reported when the list of lights is empty.
        if (!firstHasLight)
            findings.Add(map.file, where, "no light is in the first group " + std::to_string(first) +
                                              ": the junction opens with nobody's green");
    }
}

}  // namespace ct::check
