#include "traffic/Traffic.h"

#include <charconv>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"

namespace ct {

void Traffic::Register() {
    ComponentRegistry::Instance()
        .Add<Traffic>("Traffic")
        .Field("paths", &Traffic::paths)
        .Field("startPoints", &Traffic::startPoints)
        .Field("penaltyCircle", &Traffic::penaltyCircle);
}

void Traffic::Awake() { BuildNetwork(); }

void Traffic::BuildNetwork() {
    // Lookups by name over the active objects: only the active map's network is seen. When a
    // stored-inactive map is switched on, the engine wakes the map's own components before
    // its children count as active, so the map's own children are the fallback.
    const GameObject* waypoints = Find("Waypoints");
    if (!waypoints) waypoints = gameObject().FindChild("Waypoints");
    const GameObject* edges = Find("Edges");
    if (!edges) edges = gameObject().FindChild("Edges");
    BuildNetworkFrom(waypoints, edges);
}

void Traffic::BuildNetworkFrom(const GameObject* waypoints, const GameObject* edges) {
    pathsStructured.clear();
    startPointsStructured.clear();
    for (const std::string& text : paths)
        pathsStructured.push_back(std::make_shared<const path>(ParsePath(text, waypoints, edges)));
    for (const std::string& name : startPoints)
        startPointsStructured.emplace_back(ChildNamed(waypoints, name));
}

path Traffic::ParsePath(std::string_view text, const GameObject* waypoints, const GameObject* edges) {
    std::vector<std::string_view> fields;
    size_t from = 0;
    while (true) {
        size_t comma = text.find(',', from);
        fields.push_back(text.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
        if (comma == std::string_view::npos) break;
        from = comma + 1;
    }
    path p;
    if (fields.size() < 4) {
        // Broken map data: keep an empty record, so the list stays one per string; a path
        // without a begin waypoint is never chosen for a route.
        LogLine("Traffic: path string \"", text, "\" has fewer than four fields");
        return p;
    }

    p.automatic_corner = true;
    p._begin = Ref<GameObject>(ChildNamed(waypoints, fields[0]));
    p._end = Ref<GameObject>(ChildNamed(waypoints, fields[1]));
    p.direction = ParseDirection(fields[3]);
    if (fields[2] != "0" && fields[2] != "AUT") {
        if (const GameObject* corner = ChildNamed(edges, fields[2])) p._corner = corner->position().xy();
    }
    return p;
}

int32_t Traffic::ParseDirection(std::string_view field) {
    // A leading sign is part of a decimal integer; from_chars takes only '-'.
    if (!field.empty() && field.front() == '+') {
        field.remove_prefix(1);
        if (!field.empty() && (field.front() == '-' || field.front() == '+')) return 0;
    }
    int32_t value = 0;
    auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc{} || end != field.data() + field.size()) return 0;
    return value;
}

GameObject* Traffic::ChildNamed(const GameObject* parent, std::string_view name) {
    if (!parent) return nullptr;
    for (GameObject* child : parent->children())
        if (child->name() == name) return child;
    return nullptr;
}

}  // namespace ct
