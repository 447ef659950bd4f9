// The level scene holds every level's map, stored inactive: only the selected one is built,
// when the game manager switches it on, and it plays; the others stay bare objects in their
// places under "maps".
#include <gtest/gtest.h>

#include "game/GameManager.h"
#include "platform/core/EventLog.h"
#include "platform/core/World.h"
#include "support/PlayedGame.h"
#include "traffic/SpawnCars.h"

namespace ct {
namespace {

using test::GameStart;
using test::PlayedGame;

TEST(LevelSceneMaps, OnlyTheSelectedMapIsBuiltAndItPlays) {
    EventLog::StartCapture();
    PlayedGame g(GameStart{.scene = "main", .level = 3});
    g.Frames(3 * 60);
    GameObject* maps = g.Find("maps");
    ASSERT_NE(maps, nullptr);
    ASSERT_GE(maps->childCount(), test::ShippedLevels());  // the level's cars drive beside the map
    for (int i = 0; i < test::ShippedLevels(); ++i) {
        GameObject* map = maps->GetChild(i);
        SCOPED_TRACE(map->name());
        EXPECT_EQ(map->name(), "map_" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1));
        if (i == 2) continue;
        EXPECT_FALSE(map->activeSelf());
        EXPECT_TRUE(map->HasPendingContent());
        EXPECT_EQ(map->childCount(), 0);
    }
    GameObject* map = maps->GetChild(2);
    EXPECT_EQ(g.gm().MapObject.get(), map);
    EXPECT_TRUE(map->activeInHierarchy());
    auto* spawner = map->GetComponent<SpawnCars>();
    ASSERT_NE(spawner, nullptr);
    EXPECT_TRUE(spawner->canSpawnCars);
    EXPECT_NE(g.world().Find("Waypoints"), nullptr);
    EXPECT_FALSE(EventLog::CapturedOfType("car_spawned").empty()) << "the map sends its cars";
    EventLog::Close();
}

TEST(LevelSceneMaps, AMapBuiltAheadIsTheOneSwitchedOn) {
    // A window started in a level builds its map before the first frame, so that its art is
    // asked for early; the frame step then only switches it on.
    Ref<GameObject> prepared, waypoints;
    int children = 0;
    bool wokeEarly = true;
    PlayedGame g(GameStart{.scene = "main", .level = 2, .beforeFirstFrame = [&](PlayedGame& game) {
        game.gm().PrepareSelectedMap();
        GameObject* map = game.Find("maps")->GetChild(1);
        ASSERT_FALSE(map->HasPendingContent());
        EXPECT_FALSE(map->activeSelf());
        prepared = Ref<GameObject>(map);
        waypoints = Ref<GameObject>(map->FindChild("Waypoints"));
        children = map->childCount();
        wokeEarly = game.world().Find("Waypoints") != nullptr;
    }});
    g.Frames(2);
    EXPECT_FALSE(wokeEarly) << "built, not switched on";
    ASSERT_TRUE(prepared);
    EXPECT_EQ(g.gm().MapObject.get(), prepared.get());
    EXPECT_TRUE(prepared->activeInHierarchy());
    ASSERT_TRUE(waypoints);
    EXPECT_EQ(g.world().Find("Waypoints"), waypoints.get());
    EXPECT_EQ(prepared->childCount(), children) << "its own content, not built again";
}

}  // namespace
}  // namespace ct
