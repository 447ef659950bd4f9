#include "traffic/Traffic.h"

#include <charconv>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"

namespace ct {

namespace {

// Every path string names waypoints of the map's own "Waypoints" (and a corner of its "Edges")
// and ends in a whole number: a route through a name that is not there has nowhere to go.
void CheckNetwork(const Traffic& traffic, const FieldReader& r) {
    const GameObject* waypoints = traffic.gameObject().FindChild("Waypoints");
    const GameObject* edges = traffic.gameObject().FindChild("Edges");
    if (!waypoints) r.Fail("the map has no child \"Waypoints\"");
    auto named = [](const GameObject* parent, std::string_view name) {
        return parent && Traffic::ChildNamed(parent, name) != nullptr;
    };
    for (size_t i = 0; i < traffic.paths.size(); ++i) {
        const FieldReader at = r.Child("paths").Index(i);
        const std::string& text = traffic.paths[i];
        const std::vector<std::string_view> fields = Traffic::FieldsOf(text);
        if (fields.size() < 4) at.Fail("expected \"begin,end,corner,direction\", got '" + text + "'");
        for (size_t f : {0, 1})
            if (!named(waypoints, fields[f]))
                at.Fail("no waypoint '" + std::string(fields[f]) + "' under \"Waypoints\"");
        if (fields[2] != "0" && fields[2] != "AUT" && !named(edges, fields[2]))
            at.Fail("no corner point '" + std::string(fields[2]) + "' under \"Edges\"");
        if (!Traffic::DirectionOf(fields[3]))
            at.Fail("expected a whole number as the direction, got '" + std::string(fields[3]) + "'");
    }
    for (size_t i = 0; i < traffic.startPoints.size(); ++i)
        if (!named(waypoints, traffic.startPoints[i]))
            r.Child("startPoints").Index(i).Fail("no waypoint '" + traffic.startPoints[i] + "' under \"Waypoints\"");
}

}  // namespace

void Traffic::Register() {
    ComponentRegistry::Instance()
        .Add<Traffic>("Traffic")
        .Field("paths", &Traffic::paths)
        .Field("startPoints", &Traffic::startPoints)
        .Field("penaltyCircle", &Traffic::penaltyCircle)
        .Check(CheckNetwork);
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

std::vector<std::string_view> Traffic::FieldsOf(std::string_view text) {
    std::vector<std::string_view> fields;
    size_t from = 0;
    while (true) {
        size_t comma = text.find(',', from);
        fields.push_back(text.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
        if (comma == std::string_view::npos) break;
        from = comma + 1;
    }
    return fields;
}

path Traffic::ParsePath(std::string_view text, const GameObject* waypoints, const GameObject* edges) {
    const std::vector<std::string_view> fields = FieldsOf(text);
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

int32_t Traffic::ParseDirection(std::string_view field) { return DirectionOf(field).value_or(0); }

std::optional<int32_t> Traffic::DirectionOf(std::string_view field) {
    // A leading sign is part of a decimal integer; from_chars takes only '-'.
    if (!field.empty() && field.front() == '+') {
        field.remove_prefix(1);
        if (!field.empty() && (field.front() == '-' || field.front() == '+')) return std::nullopt;
    }
    int32_t value = 0;
    auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (field.empty() || error != std::errc{} || end != field.data() + field.size()) return std::nullopt;
    return value;
}

GameObject* Traffic::ChildNamed(const GameObject* parent, std::string_view name) {
    if (!parent) return nullptr;
    for (GameObject* child : parent->children())
        if (child->name() == name) return child;
    return nullptr;
}

}  // namespace ct
