// The game manager: level locks and star totals, owning upgrades and cars, the creation step,
// switching on the selected map in the level scene, the revival window and the car templates.
#include <gtest/gtest.h>

#include "app/AndroidVibration.h"
#include "game/GameManagerFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AdService.h"
#include "platform/services/BuildSettings.h"
#include "traffic/SpawnCars.h"

namespace ct {
namespace {

// Checks the game manager in a bare world: a test makes one, sets its public fields directly and
// calls a method or runs frames. Results are read from the fields, the save file, the preferences
// and the captured log, where counted lines show how often something happened. The map tests add
// small scenes and steer the manager through actualScene and CurrentSelectedMap, which its frame
// step compares with what is loaded. Volume, vibration and preferences are shared beyond one
// manager, so tests that change them must mind what they leave behind.
class GameManagerTest : public test::GameManagerFixture {};
using test::TempAssets;

// Makes one record per level with the stars in its first field and zeros in the others, so {3, 2,
// 0} gives three records with a total of 5.
std::vector<LevelData> WithStars(std::vector<int32_t> stars) {
    std::vector<LevelData> out;
    for (int32_t s : stars) out.push_back({s, 0, 0});
    return out;
}

TEST_F(GameManagerTest, LevelLocksAndStarTotals) {
    struct Case {
        const char* what;
        std::vector<int32_t> stars;
        std::vector<int> thresholds;
        int index;
        bool open;
        int total;
    };
    // A level after the first needs a star in the level before it and a total that reaches its own
    // threshold. In the second row the total of 6 is well over 2, but level index 2 has no star,
    // so index 3 stays shut. The third row shows that reaching the threshold exactly is enough.
    // The last row asks for index 3 with only two records and three thresholds, which must give
    // false rather than read past the lists.
    const Case cases[] = {
        {"first level with an empty save", {}, {}, 0, true, 0},
        {"previous level without a star, big total", {3, 3, 0}, {0, 0, 0, 2}, 3, false, 6},
        {"total equal to the threshold", {3, 2, 1}, {0, 0, 0, 6}, 3, true, 6},
        {"total one short of the threshold", {3, 2, 0}, {0, 0, 6}, 2, false, 5},
        {"previous level has one star", {1, 0}, {0, 1}, 1, true, 1},
        {"past the last record", {3, 3}, {0, 0, 0}, 3, false, 6},
    };
    GameManager* gm = MakeManager();
    // One manager serves all rows, so both lists are replaced each time and nothing carries over
    // from the row before.
    for (const Case& c : cases) {
        gm->levelData = WithStars(c.stars);
        gm->starsNeededToPlayLevel = c.thresholds;
        EXPECT_EQ(gm->canPlayLevel(c.index), c.open) << c.what;
        EXPECT_EQ(gm->GetAllPlayerStars(), c.total) << c.what;
    }
}

TEST_F(GameManagerTest, OwnedUpgradesAndCarsAreExactMatches) {
    GameManager* gm = MakeManager();
    gm->player_upgrades = {"penalty_1"};
    gm->player_cars = {"car_01"};
    EXPECT_TRUE(gm->playerHasUpgrade("penalty_1"));
    EXPECT_FALSE(gm->playerHasUpgrade("Penalty_1"));
    EXPECT_FALSE(gm->playerHasUpgrade("penalty_"));
    EXPECT_TRUE(gm->playerHasCar("car_01"));
    EXPECT_FALSE(gm->playerHasCar("car_1"));
}

TEST_F(GameManagerTest, AddingSavesAndDuplicatesChangeNothing) {
    GameManager* gm = MakeManager();
    gm->AddUpgrade("revival");
    gm->AddCar("car_07");
    SaveFile::ReadResult saved = SaveFile::Read(SavePath());
    ASSERT_EQ(saved.status, SaveFile::Status::Loaded);
    EXPECT_EQ(saved.data.player_upgrades, std::vector<std::string>{"revival"});
    EXPECT_EQ(saved.data.player_cars, std::vector<std::string>{"car_07"});

    // Coins changed in memory must not reach the file through a refused purchase.
    gm->player_money = 999;
    // ReadBytes waits for queued writes first, so this is the file as the two accepted adds left
    // it. A refused add that saved anyway would bring the 999 coins into the file and change its
    // bytes.
    const std::string before = ReadBytes(SavePath());
    gm->AddUpgrade("revival");
    gm->AddCar("car_07");
    EXPECT_EQ(gm->player_upgrades, std::vector<std::string>{"revival"});
    EXPECT_EQ(gm->player_cars, std::vector<std::string>{"car_07"});
    EXPECT_EQ(ReadBytes(SavePath()), before);
    EXPECT_EQ(CountLogLines("PROBLEM: TRYING TO ADD AN UPGRADE THAT THE PLAYER ALREADY HAS! OPERATION CANCELED!"), 1);
    EXPECT_EQ(CountLogLines("TRYING TO ADD A CAR THAT THE PLAYER ALREADY HAS!"), 1);
}

TEST_F(GameManagerTest, CreationWritesOnlyMissingDefaultsWithoutFlushing) {
    Preferences& prefs = Preferences::Instance();
    MakeManager();
    for (const auto& [key, value] : {std::pair{"vibrations", 1}, {"sound", 1}, {"rate_game", 0}, {"music", 1},
                                     {"show_final_message", 0}}) {
        EXPECT_TRUE(prefs.HasKey(key)) << key;
        // The fallback of -5 is none of the defaults, so a missing key cannot pass for a written
        // one.
        EXPECT_EQ(prefs.GetInt(key, -5), value) << key;
    }
    // The defaults are in the store's memory only; creation alone must not produce the file.
    EXPECT_FALSE(std::filesystem::exists(data.path() / Preferences::kFileName));
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
    EXPECT_FALSE(AndroidVibration::vibrations_disabled);

    // Each key now gets a value other than its default, so the second manager would show up if it
    // overwrote any of them. It must also apply what it finds: sound 0 mutes the listener and
    // vibrations 0 sets the disabled flag.
    prefs.DeleteAll();
    prefs.SetInt("vibrations", 0);
    prefs.SetInt("sound", 0);
    prefs.SetInt("rate_game", 2);
    prefs.SetInt("music", 0);
    prefs.SetInt("show_final_message", -1);
    MakeManager("Second");
    EXPECT_EQ(prefs.GetInt("vibrations"), 0);
    EXPECT_EQ(prefs.GetInt("sound"), 0);
    EXPECT_EQ(prefs.GetInt("rate_game"), 2);
    EXPECT_EQ(prefs.GetInt("music"), 0);
    EXPECT_EQ(prefs.GetInt("show_final_message"), -1);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.0f);
    EXPECT_TRUE(AndroidVibration::vibrations_disabled);
    // Volume and the vibration flag are static and outlive this test, so they go back to their
    // normal values.
    AudioListener::SetVolume(1.0f);
    AndroidVibration::vibrations_disabled = false;
}

TEST_F(GameManagerTest, CreationKeepsTheManagerAndSetsUpTheRun) {
    TempAssets assets;
    assets.Write("scenes/menu.json", R"({"objects": []})");
    // Starts from a rate other than 60, so the check below proves that creation set it.
    world.SetTargetFrameRate(30);
    // A Ref turns false when its object is destroyed, so it can be tested after the scene change,
    // where a raw pointer might dangle.
    Ref<GameObject> holder(MakeManager()->gameObject());
    EXPECT_EQ(world.targetFrameRate(), 60);
    EXPECT_TRUE(AdService::Instance().IsInitialized());
    EXPECT_EQ(AdService::Instance().AppId(), BuildSettings::Current().adAppId);
    SceneManager::Of(world).LoadSceneNow("menu");
    EXPECT_TRUE(holder) << "the game manager survives scene changes";
    EXPECT_EQ(world.Find("GameManager"), holder.get());
}

// A level scene with two maps stored inactive, as the level scene is authored.
const char* kMainScene = R"({"objects": [
  {"name": "maps", "children": [
    {"name": "map_1", "active": false, "components": [{"type": "SpawnCars", "canSpawnCars": false}],
     "children": [{"name": "Waypoints"}]},
    {"name": "map_2", "active": false, "components": [{"type": "SpawnCars", "canSpawnCars": false}],
     "children": [{"name": "Waypoints"}]}
  ]}
]})";

// Gives each test a manager and a level scene with two maps, both stored inactive with spawning
// off. TotalLevels matches those two maps. CurrentSelectedMap counts from 0, so the value 1 set
// here means map_2. No scene is loaded yet; each test picks one and sets actualScene itself.
class MapActivationTest : public test::GameManagerFixture {
protected:
    void SetUp() override {
        test::GameManagerFixture::SetUp();
        // The scene text names SpawnCars as a component type, so the type has to be registered
        // before that scene is loaded.
        SpawnCars::Register();
        assets.Write("scenes/main.json", kMainScene);
        assets.Write("scenes/empty.json", R"({"objects": []})");
        gm = MakeManager();
        gm->TotalLevels = 2;
        gm->CurrentSelectedMap = 1;
    }
    void Frame() { world.RunFrame(1.0 / 60); }
    // Looks the map up as a child of the active "maps" object, because World::Find passes over
    // inactive objects and FindChild does not.
    bool Active(const char* name) { return world.Find("maps")->FindChild(name)->activeSelf(); }
    bool Spawning(const char* name) {
        return world.Find("maps")->FindChild(name)->GetComponent<SpawnCars>()->canSpawnCars;
    }

    TempAssets assets;
    GameManager* gm = nullptr;
};

TEST_F(MapActivationTest, SelectedMapIsSwitchedOnAgainAfterEveryReload) {
    SceneManager::Of(world).LoadSceneNow("main");
    // Loading a scene directly does not go through the game's own flow, so the test sets the name
    // that the manager's frame step goes by.
    gm->actualScene = "main";
    Frame();
    EXPECT_EQ(gm->currentScene, "main");
    ASSERT_TRUE(gm->MapObject);
    EXPECT_EQ(gm->MapObject->name(), "map_2");
    EXPECT_TRUE(Active("map_2"));
    EXPECT_FALSE(Active("map_1"));
    EXPECT_TRUE(Spawning("map_2"));
    EXPECT_FALSE(Spawning("map_1"));
    // Both maps have a child of this name and map_1 comes first, so the lookup finds the right one
    // only while map_1 is inactive.
    EXPECT_EQ(world.Find("Waypoints"), gm->MapObject->FindChild("Waypoints")) << "one map, one Waypoints";

    // The reload destroys the old map while actualScene stays "main". The manager therefore has to
    // notice that its MapObject is gone, as the scene name gives no sign of a change.
    Ref<GameObject> oldMap = gm->MapObject;
    SceneManager::Of(world).LoadSceneNow("main");
    Frame();
    EXPECT_FALSE(oldMap);
    ASSERT_TRUE(gm->MapObject);
    EXPECT_NE(gm->MapObject, oldMap);
    EXPECT_TRUE(Active("map_2"));
    EXPECT_FALSE(Active("map_1"));
    EXPECT_TRUE(Spawning("map_2"));
    EXPECT_EQ(CountLogLines("GameManager.Update() issue: "), 0);
}

TEST_F(MapActivationTest, AMapWithoutSpawnerIsStillSwitchedOn) {
    assets.Write("scenes/bare.json", R"({"objects": [{"name": "maps", "children": [
      {"name": "map_1", "active": false}, {"name": "map_2"}]}]})");
    SceneManager::Of(world).LoadSceneNow("bare");
    // The loaded scene is called "bare", yet the maps are handled, because the manager goes by
    // actualScene.
    gm->actualScene = "main";
    gm->CurrentSelectedMap = 0;
    Frame();
    ASSERT_TRUE(gm->MapObject);
    EXPECT_TRUE(Active("map_1"));
    EXPECT_FALSE(Active("map_2")) << "every other map goes off, even one authored active";
    EXPECT_EQ(CountLogLines("has no SpawnCars"), 1);
    Frame();
    EXPECT_EQ(CountLogLines("has no SpawnCars"), 1) << "the map is found, so no retry";
}

TEST_F(MapActivationTest, OnlyTheLevelSceneGetsAMap) {
    SceneManager::Of(world).LoadSceneNow("main");
    // The reverse case: the maps are there, but actualScene names another scene, so both must stay
    // off.
    gm->actualScene = "menu";
    Frame();
    EXPECT_FALSE(gm->MapObject);
    EXPECT_FALSE(Active("map_1"));
    EXPECT_FALSE(Active("map_2"));
}

// Follows one manager through two failures and a recovery. Each failed frame adds exactly one log
// line, so the counts tell how many attempts were made.
TEST_F(MapActivationTest, MissingMapsAreLoggedAndRetriedEveryFrame) {
    SceneManager::Of(world).LoadSceneNow("empty");
    gm->actualScene = "main";
    Frame();
    Frame();
    EXPECT_EQ(CountLogLines("GameManager.Update() issue: "), 2);
    EXPECT_FALSE(gm->MapObject);

    // The scene now has its maps, but only children 0 and 1, so index 5 must fail with a log line
    // and leave MapObject empty.
    gm->CurrentSelectedMap = 5;
    SceneManager::Of(world).LoadSceneNow("main");
    Frame();
    EXPECT_EQ(CountLogLines("GameManager.Update() issue: "), 3) << "no child 5 under maps";
    EXPECT_FALSE(gm->MapObject);

    // A valid index is enough for the next frame to succeed, without loading the scene again. The
    // count then stays at 3, which shows that the retries have stopped.
    gm->CurrentSelectedMap = 0;
    Frame();
    ASSERT_TRUE(gm->MapObject);
    EXPECT_TRUE(Active("map_1"));
    EXPECT_FALSE(Active("map_2"));
    Frame();
    EXPECT_EQ(CountLogLines("GameManager.Update() issue: "), 3);
}

TEST_F(GameManagerTest, RevivalTransitionEndsAfterHalfASecond) {
    GameManager* gm = MakeManager();
    gm->isRevivalUpgradeInTransition = true;
    gm->StartRoutine(gm->RemoveRevivalTransition());
    // The half second ends near frame 30. Checking at frame 24 and again at frame 36 leaves six
    // frames on either side, so rounding in the summed frame times does not matter.
    for (int i = 0; i < 24; ++i) world.RunFrame(1.0 / 60);  // 0.4 s
    EXPECT_TRUE(gm->isRevivalUpgradeInTransition);
    EXPECT_FALSE(Log::CapturedContains("Revival is no longer in transition!"));
    for (int i = 0; i < 12; ++i) world.RunFrame(1.0 / 60);
    EXPECT_FALSE(gm->isRevivalUpgradeInTransition);
    EXPECT_EQ(CountLogLines("Revival is no longer in transition!"), 1);
}

TEST_F(GameManagerTest, LoadCarsTakesEveryTemplateOfNewCars) {
    TempAssets assets;
    // The files are written in reverse order and carry no name of their own. The checks therefore
    // show that templates come out sorted and are named after their files.
    assets.Write("NewCars/car_03.json", R"({"components": []})");
    assets.Write("NewCars/car_01.json", R"({"components": []})");
    GameManager* gm = MakeManager();
    gm->LoadCars();
    ASSERT_EQ(gm->game_cars.size(), 2u);
    EXPECT_EQ(gm->game_cars[0]->name(), "car_01");
    EXPECT_EQ(gm->game_cars[1]->name(), "car_03");
}

}  // namespace
}  // namespace ct
