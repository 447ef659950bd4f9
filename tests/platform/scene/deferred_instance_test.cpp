// An inactive template instance written in a scene is only its bare object until it is first
// switched on: then its components and children are built, wake and start as if they had been
// there all along. Broken data in it is reported by that activation.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/DataError.h"
#include "platform/scene/SceneManager.h"
#include "support/TempAssets.h"

namespace ct {
namespace {

struct Lifecycle : Component {
    int awakes = 0, starts = 0;
    Ref<GameObject> spot;
    bool awakeSawSpot = false;
    void Awake() override {
        ++awakes;
        awakeSawSpot = spot && gameObject().world().Find("spot") == spot.get();
    }
    void Start() override { ++starts; }
};

struct Pointer : Component {
    Ref<Lifecycle> at;
};

class DeferredInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        static bool registered = false;
        if (!registered) {
            registered = true;
            ComponentRegistry::Instance().Add<Lifecycle>("Lifecycle").Field("spot", &Lifecycle::spot);
            ComponentRegistry::Instance().Add<Pointer>("Pointer").Field("at", &Pointer::at);
        }
        // A map as the level scene holds it: its root placed by the template, a component that
        // names a child of its own.
        assets.Write("maps/m.json", R"({"tag": "Map", "position": [3, 4], "components": [
            {"type": "Lifecycle", "spot": "spot"}], "children": [{"name": "spot", "children": [{"name": "deep"}]}]})");
    }
    GameObject* Maps() { return world.Find("maps"); }

    test::TempAssets assets;
    World world;
};

TEST_F(DeferredInstanceTest, IsBuiltWhenFirstSwitchedOnAndThenWhole) {
    assets.Write("scenes/lvl.json", R"({"objects": [{"name": "maps", "children": [
        {"template": "maps/m", "active": false}, {"template": "maps/m", "name": "second", "active": false,
         "scale": 2}]}]})");
    SceneManager::Of(world).LoadSceneNow("lvl");

    // Before: the bare objects, in their places, with the template root's fields.
    ASSERT_EQ(Maps()->childCount(), 2);
    GameObject* first = Maps()->GetChild(0);
    GameObject* second = Maps()->GetChild(1);
    EXPECT_EQ(first->name(), "m");
    EXPECT_EQ(second->name(), "second");
    EXPECT_EQ(first->tag(), "Map");
    EXPECT_FLOAT_EQ(first->position().x, 3);
    EXPECT_FLOAT_EQ(second->lossyScale().x, 2);
    for (GameObject* map : {first, second}) {
        EXPECT_TRUE(map->HasPendingContent());
        EXPECT_EQ(map->childCount(), 0);
        EXPECT_TRUE(map->components().empty());
    }
    EXPECT_TRUE(world.FindObjectsOfType<Lifecycle>().empty());

    second->SetActive(true);
    EXPECT_FALSE(second->HasPendingContent());
    EXPECT_TRUE(first->HasPendingContent()) << "only the one switched on is built";
    auto* life = second->GetComponent<Lifecycle>();
    ASSERT_NE(life, nullptr);
    EXPECT_EQ(life->awakes, 1);
    EXPECT_TRUE(life->awakeSawSpot) << "its children are there, active and found by name, when it wakes";
    EXPECT_EQ(world.Find("second/spot/deep"), second->FindChild("spot/deep"));
    EXPECT_EQ(world.FindObjectsOfType<Lifecycle>(), std::vector<Lifecycle*>{life});
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(life->starts, 1);

    // Switched off and on again, it is the same map, not built twice.
    GameObject* spot = second->FindChild("spot");
    second->SetActive(false);
    EXPECT_EQ(world.Find("spot"), nullptr);
    second->SetActive(true);
    EXPECT_EQ(second->FindChild("spot"), spot);
    EXPECT_EQ(second->childCount(), 1);
    EXPECT_EQ(life->awakes, 1);

    // A parent switched on builds what it makes active below it, and nothing else.
    GameObject* maps = Maps();
    maps->SetActive(false);
    first->SetActive(true);
    EXPECT_TRUE(first->HasPendingContent()) << "still inactive in the hierarchy";
    maps->SetActive(true);
    EXPECT_NE(first->GetComponent<Lifecycle>(), nullptr);
}

TEST_F(DeferredInstanceTest, AnInstanceTheSceneReferencesIsBuiltWithTheScene) {
    assets.Write("scenes/lvl.json", R"({"objects": [
        {"name": "maps", "children": [{"template": "maps/m", "active": false}]},
        {"name": "pointer", "components": [{"type": "Pointer", "at": "/maps/m"}]}]})");
    SceneManager::Of(world).LoadSceneNow("lvl");
    GameObject* map = Maps()->GetChild(0);
    EXPECT_FALSE(map->HasPendingContent());
    EXPECT_EQ(world.Find("pointer")->GetComponent<Pointer>()->at.get(), map->GetComponent<Lifecycle>());
    EXPECT_FALSE(map->activeInHierarchy());
    EXPECT_EQ(map->GetComponent<Lifecycle>()->awakes, 0) << "built, not woken";
}

TEST_F(DeferredInstanceTest, BrokenDataIsReportedByTheActivationThatBuildsIt) {
    struct Case {
        const char* node;
        const char* error;
    };
    const Case cases[] = {
        {R"({"template": "maps/m", "active": false, "components": [{"type": "Lifecycle", "spot": "nowhere"}]})",
         "assets/scenes/lvl.json: objects[0].children[0].components[0].spot: no object at 'nowhere'"},
        {R"({"template": "maps/m", "active": false, "children": [{"name": "spot", "components": [{"type": "Lifecycle", "speed": 1}]}]})",
         "assets/scenes/lvl.json: objects[0].children[0].children[0].components[0].speed: unknown field of Lifecycle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        assets.Write("scenes/lvl.json", std::string(R"({"objects": [{"name": "maps", "children": [)") + c.node + "]}]}");
        ASSERT_NO_THROW(SceneManager::Of(world).LoadSceneNow("lvl"));
        GameObject* map = Maps()->GetChild(0);
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                map->SetActive(true);
                ADD_FAILURE() << "no error for the broken map";
            } catch (const DataError& e) {
                EXPECT_EQ(std::string(e.what()), c.error);
            }
            // Left as it was: off, bare, and still to be built.
            EXPECT_FALSE(map->activeSelf());
            EXPECT_EQ(map->childCount(), 0);
            EXPECT_TRUE(map->components().empty());
            EXPECT_TRUE(map->HasPendingContent());
        }
    }
}

}  // namespace
}  // namespace ct
