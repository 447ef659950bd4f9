// When a level ends, the map stops sending traffic for good: no car and no person comes any
// more, on the shipped levels whose people's spawner sits below the map with their walks.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "actors/Pedestrian.h"
#include "actors/PedestrianTraffic.h"
#include "game/GameManager.h"
#include "platform/core/EventLog.h"
#include "platform/core/World.h"
#include "support/PlayedGame.h"
#include "traffic/SpawnCars.h"

namespace ct {
namespace {

using test::GameStart;
using test::PlayedGame;

std::set<std::string> People(World& world) {
    std::set<std::string> names;
    for (Pedestrian* p : world.FindObjectsOfType<Pedestrian>()) names.insert(p->gameObject().name());
    return names;
}

TEST(LevelEnd, NoCarAndNoPersonComesAfterTheEnd) {
    for (int level : {6, 7}) {
        SCOPED_TRACE("level " + std::to_string(level));
        PlayedGame g(GameStart{.scene = "main", .level = level});
        g.Frames(20 * 60);  // people and cars are out
        World& world = g.world();
        ASSERT_FALSE(People(world).empty());
        GameObject* map = g.gm().MapObject.get();
        ASSERT_TRUE(map);
        const auto spawners = map->GetComponentsInChildren<PedestrianTraffic>(true);
        ASSERT_FALSE(spawners.empty());

        EventLog::StartCapture();
        g.gm().EndGame();
        const std::set<std::string> atTheEnd = People(world);
        for (PedestrianTraffic* s : spawners) EXPECT_FALSE(s->enabled());
        for (SpawnCars* s : map->GetComponentsInChildren<SpawnCars>(true)) EXPECT_FALSE(s->enabled());
        g.Frames(60 * 60);
        for (const std::string& name : People(world))
            EXPECT_TRUE(atTheEnd.count(name)) << name << " came after the level's end";
        EXPECT_TRUE(EventLog::CapturedOfType("car_spawned").empty());
        EventLog::Close();
    }
}

}  // namespace
}  // namespace ct
