#pragma once
// A small map for road and car tests: "map" with "Waypoints" and "Edges" children placed as
// the test asks, and a Traffic whose strings are set before the map wakes.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "traffic/Traffic.h"

namespace ct::test {

struct NamedPoint {
    std::string name;
    Vec2 position;
};

class RoadFixture : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEchoToStderr(false); }

    // Builds the map inactive, fills Traffic, then activates it so Traffic wakes with its data.
    Traffic* BuildMap(const std::vector<NamedPoint>& waypoints, const std::vector<std::string>& paths,
                      const std::vector<std::string>& startPoints = {}, const std::vector<NamedPoint>& edges = {}) {
        map = world.CreateObject("map");
        map->SetActive(false);
        GameObject* w = world.CreateObject("Waypoints", map);
        for (const auto& p : waypoints) world.CreateObject(p.name, w)->SetPosition({p.position, 0});
        GameObject* e = world.CreateObject("Edges", map);
        for (const auto& p : edges) world.CreateObject(p.name, e)->SetPosition({p.position, 0});
        auto* traffic = map->AddComponent<Traffic>();
        traffic->paths = paths;
        traffic->startPoints = startPoints;
        map->SetActive(true);
        return traffic;
    }

    void Frame() { world.RunFrame(1.0 / 60); }

    World world;
    GameObject* map = nullptr;
};

}  // namespace ct::test
