#pragma once
// The road network of a map: entry points and directed paths between named waypoints,
// authored as short path strings ("A1,B3,AUT,1") and turned into path records when the map
// wakes. Cars build their routes from `pathsStructured`; the spawner reads `startPoints`.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/scene/FieldReader.h"
#include "traffic/Path.h"

namespace ct {

class Traffic : public Component {
public:
    std::vector<std::string> paths;                  // authored path strings
    std::vector<PathRef> pathsStructured;            // one record per string, same order
    std::vector<std::string> startPoints;            // names of the entry waypoints
    std::vector<Ref<GameObject>> startPointsStructured;
    TemplateRef penaltyCircle;                       // authored with the map; nothing reads it

    static void Register();

    void Awake() override;

    // Rebuilds both structured lists from `paths` and `startPoints` against the active
    // "Waypoints" and "Edges" objects (Awake does this once).
    void BuildNetwork();
    // The same against the given objects (a copy of a map beside the active one, in the
    // level benchmark, resolves against its own).
    void BuildNetworkFrom(const GameObject* waypoints, const GameObject* edges);

    // One path string as a record. A name that matches no child leaves that reference empty.
    static path ParsePath(std::string_view text, const GameObject* waypoints, const GameObject* edges);
    // The direction field: a decimal integer, anything else counts as 0.
    static int32_t ParseDirection(std::string_view field);
    // The same, or nothing when the field is not a decimal integer.
    static std::optional<int32_t> DirectionOf(std::string_view field);
    // The comma-separated fields of a path string ("begin,end,corner,direction").
    static std::vector<std::string_view> FieldsOf(std::string_view text);
    // The first direct child of `parent` with exactly this name (names may hold any character,
    // so this is not a path lookup).
    static GameObject* ChildNamed(const GameObject* parent, std::string_view name);
};

}  // namespace ct
