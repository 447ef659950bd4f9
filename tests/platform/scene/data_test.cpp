// Templates and scenes from JSON: fields, overrides, references, errors, scene loads.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/DataError.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Template.h"
#include "support/TempAssets.h"

namespace ct {
namespace {

// Carries the field types the tests read from JSON. The defaults differ from zero and false where
// a test must see that an unwritten field was left alone.
struct Speedy : Component {
    float timeToBreak = 1.25f;
    int bodyOrderInLayer = 2;
    bool isStopped = true;
    std::string label;
    std::vector<std::string> paths;
    Vec2 corner;
    Color tint;
    Ref<GameObject> target;
    TemplateRef extra;
    // Not registered as a field, so data cannot set it. It stays -1 until Awake, which turns it
    // into 1 or 0 for a target that was or was not resolved by then.
    int awakeSawTarget = -1;
    void Awake() override { awakeSawTarget = target ? 1 : 0; }
};

// Covers references to a component, where the path names the object that carries it, and lists of
// references.
struct Marker : Component {
    Ref<Speedy> speedy;
    std::vector<Ref<GameObject>> list;
};

// The registry is one instance for the whole process while SetUp runs before each test, so the
// flag keeps the types from being added again.
void RegisterTestTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance()
        .Add<Speedy>("Speedy")
        .Field("timeToBreak", &Speedy::timeToBreak)
        .Field("bodyOrderInLayer", &Speedy::bodyOrderInLayer)
        .Field("isStopped", &Speedy::isStopped)
        .Field("label", &Speedy::label)
        .Field("paths", &Speedy::paths)
        .Field("corner", &Speedy::corner)
        .Field("tint", &Speedy::tint)
        .Field("target", &Speedy::target)
        .Field("extra", &Speedy::extra);
    ComponentRegistry::Instance().Add<Marker>("Marker").Field("speedy", &Marker::speedy).Field("list", &Marker::list);
}

// Each test gets its own assets and world. Members are destroyed in reverse order, so the world
// goes before the assets it was loaded from.
class DataTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestTypes(); }
    test::TempAssets assets;
    World world;
};

// Reference paths start at the template's root, not at the object that holds the component. The
// Marker sits on body, yet "body/sensor" finds the sensor and "." means the car itself; for the
// speedy field "." gives the car's Speedy component.
const char* kCar = R"({
  "tag": "Car",
  "layer": "Car",
  "components": [
    {"type": "Speedy", "timeToBreak": 2.5, "label": "base", "target": "body/sensor", "paths": ["A1,B3,AUT,1"]}
  ],
  "children": [
    {"name": "body", "position": [0, 0.1], "components": [{"type": "Marker", "speedy": ".", "list": ["body/sensor", "."]}],
     "children": [{"name": "sensor", "active": false}]}
  ]
})";

TEST_F(DataTest, TemplateInstanceHasFieldsAndResolvedReferences) {
    assets.Write("NewCars/car_07.json", kCar);
    // Templates are asked for without the .json ending, and the last part of the path becomes the
    // name of the template and of its instances.
    TemplateRef t = Template::Load("NewCars/car_07");
    EXPECT_EQ(t->name(), "car_07");
    GameObject* car = Instantiate(t);
    EXPECT_EQ(car->name(), "car_07");
    EXPECT_EQ(car->tag(), "Car");
    auto* s = car->GetComponent<Speedy>();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->timeToBreak, 2.5f);
    EXPECT_EQ(s->bodyOrderInLayer, 2) << "unwritten fields keep their constructor values";
    EXPECT_EQ(s->target.get(), car->FindChild("body/sensor"));
    EXPECT_EQ(s->awakeSawTarget, 1) << "references are resolved before anything wakes";
    auto* m = car->FindChild("body")->GetComponent<Marker>();
    EXPECT_EQ(m->speedy.get(), s);
    // Stops the test here if the list is short, since the next line reads its second entry.
    ASSERT_EQ(m->list.size(), 2u);
    EXPECT_EQ(m->list[1].get(), car);
    EXPECT_FALSE(car->FindChild("body/sensor")->activeSelf());

    GameObject* second = Instantiate(t);
    EXPECT_NE(second->GetComponent<Speedy>()->target.get(), s->target.get()) << "each instance points at its own parts";
}

TEST_F(DataTest, SceneInstancesOverrideTemplateFieldsAndChildren) {
    assets.Write("NewCars/car_07.json", kCar);
    // The instance is laid over the template: a component of a type already there and a child of a
    // name already there are merged into it, while a new name such as extra_light adds a child. A
    // path with a leading slash is looked up from the top of the scene instead of the instance's
    // root.
    assets.Write("scenes/level.json", R"({"objects": [
      {"name": "Waypoints", "children": [{"name": "A1", "position": [1, 2]}]},
      {"template": "NewCars/car_07", "name": "special", "position": [3, 4],
       "components": [{"type": "Speedy", "isStopped": false, "target": "/Waypoints/A1"}],
       "children": [{"name": "body", "scale": [2, 2]}, {"name": "extra_light"}]}
    ]})");
    // The scene name stands for scenes/level.json.
    SceneManager::Of(world).LoadSceneNow("level");
    GameObject* car = world.Find("special");
    ASSERT_NE(car, nullptr);
    auto* s = car->GetComponent<Speedy>();
    EXPECT_FLOAT_EQ(s->timeToBreak, 2.5f) << "kept from the template";
    EXPECT_FALSE(s->isStopped) << "overridden";
    EXPECT_EQ(s->target.get(), world.Find("Waypoints/A1"));
    EXPECT_FLOAT_EQ(car->FindChild("body")->localScale().x, 2);
    EXPECT_FLOAT_EQ(car->FindChild("body")->localPosition().y, 0.1f) << "override merges, keeps the rest";
    EXPECT_NE(car->FindChild("extra_light"), nullptr);
    // A second Speedy here would mean the override was added beside the template's component
    // instead of merged into it.
    EXPECT_EQ(car->GetComponents<Speedy>().size(), 1u);
    EXPECT_EQ(SceneManager::Of(world).activeSceneName(), "level");
}

// An instance that overrides nothing is built from the cached template's data itself: each one
// still gets its own objects and references, and the cache keeps the template as it was.
TEST_F(DataTest, PlainInstancesAreWholeCopiesThatLeaveTheTemplateAlone) {
    assets.Write("NewCars/car_07.json", kCar);
    // The root names itself garage, which wins over the file name, and the car inside has no name
    // of its own, so it is found as garage/car_07.
    assets.Write("prefabs/named.json", R"({"name": "garage", "children": [{"template": "NewCars/car_07"}]})");
    assets.Write("scenes/level.json", R"({"objects": [
      {"template": "NewCars/car_07"}, {"template": "prefabs/named"}, {"template": "NewCars/car_07", "name": "third"}]})");
    // Held as a copy: a reference into the cached template would change along with it, and the
    // comparison at the end would prove nothing.
    const Json before = Template::Load("NewCars/car_07")->data();
    SceneManager::Of(world).LoadSceneNow("level");
    // The roots are indexed below in the order the scene file lists them, so the count has to be
    // right before going on.
    ASSERT_EQ(world.roots().size(), 3u);
    GameObject* first = world.roots()[0];
    GameObject* nested = world.Find("garage/car_07");
    ASSERT_NE(nested, nullptr) << "a template root's own name; a nested instance takes its template's";
    EXPECT_EQ(first->name(), "car_07");
    EXPECT_EQ(world.roots()[2]->name(), "third");
    // The three ways an instance can come about here: written plainly in the scene, nested in
    // another template, and with only its name overridden. A reference shared between copies would
    // make a target point into another car.
    for (GameObject* car : {first, nested, world.roots()[2]}) {
        auto* s = car->GetComponent<Speedy>();
        ASSERT_NE(s, nullptr) << car->name();
        EXPECT_EQ(car->tag(), "Car");
        EXPECT_EQ(s->target.get(), car->FindChild("body/sensor")) << car->name() << " points at its own parts";
    }
    // Load hands back the cached template, so equal data shows that building three cars from it
    // wrote nothing into it.
    EXPECT_EQ(Template::Load("NewCars/car_07")->data(), before);
}

TEST_F(DataTest, LoadAllListsEveryTemplateOfAFolderByName) {
    // Written in reverse order, so the sorted result below cannot simply be the order of writing.
    assets.Write("NewCars/car_10.json", R"({"components": []})");
    assets.Write("NewCars/car_01.json", R"({"components": []})");
    assets.Write("NewCars/readme.txt", "not a template");
    auto all = Template::LoadAll("NewCars");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->name(), "car_01");
    EXPECT_EQ(all[1]->name(), "car_10");
}

TEST_F(DataTest, MalformedDataGivesOneClearErrorNamingFileAndField) {
    // Each case is a whole template file and the complete error text expected for it, with the
    // path to the field counted from 0. In the syntax error, column 35 is the second of the two
    // commas: the first, right after "Speedy", is character 34.
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"components": [{"type": "Marker"}, {"type": "Speedy", "timeToBreak": "fast"}]})",
         "assets/NewCars/car_02.json: components[1].timeToBreak: expected a number"},
        {R"({"components": [{"type": "Speedy", "bodyOrderInLayer": 2.5}]})",
         "assets/NewCars/car_02.json: components[0].bodyOrderInLayer: expected a whole number"},
        {R"({"components": [{"type": "Speedy", "bodyOrderInLayer": "2"}]})",
         "assets/NewCars/car_02.json: components[0].bodyOrderInLayer: expected a whole number"},
        {R"({"components": [{"type": "Speedy", "bodyOrderInLayer": -1e7}]})",
         "assets/NewCars/car_02.json: components[0].bodyOrderInLayer: expected a whole number no larger than 1e6 in size, got -10000000.0"},
        {R"({"components": [{"type": "Speedy", "isStopped": 1}]})",
         "assets/NewCars/car_02.json: components[0].isStopped: expected true or false"},
        {R"({"components": [{"type": "Speedy", "paths": "A,B,0,0"}]})",
         "assets/NewCars/car_02.json: components[0].paths: expected a list"},
        {R"({"components": [{"type": "Speedy", "paths": ["A,B,0,0", 3]}]})",
         "assets/NewCars/car_02.json: components[0].paths[1]: expected a string"},
        {R"({"components": [{"type": "Speedy", "corner": [1]}]})",
         "assets/NewCars/car_02.json: components[0].corner: expected [x, y]"},
        {R"({"components": [{"type": "Speedy", "tint": "red"}]})",
         "assets/NewCars/car_02.json: components[0].tint: expected a colour \"#rrggbb\" or [r, g, b, a]"},
        {R"({"components": [{"type": "Speedy", "speed": 1}]})",
         "assets/NewCars/car_02.json: components[0].speed: unknown field of Speedy"},
        {R"({"components": [{"type": "Rocket"}]})",
         "assets/NewCars/car_02.json: components[0].type: unknown component type 'Rocket'"},
        {R"({"children": [{"name": "body", "components": [{"type": "Speedy", "target": "wheel"}]}]})",
         "assets/NewCars/car_02.json: children[0].components[0].target: no object at 'wheel'"},
        {R"({"children": [{"components": [{"type": "Marker", "speedy": "."}]}]})",
         "assets/NewCars/car_02.json: children[0].components[0].speedy: '.' has no such component"},
        {R"({"layer": "Sky"})", "assets/NewCars/car_02.json: layer: unknown layer 'Sky'"},
        {R"({"colour": 1})", "assets/NewCars/car_02.json: colour: unknown key 'colour'"},
        {R"({"components": [{"type": "Speedy", "extra": "NewCars/missing"}]})",
         "assets/NewCars/missing.json: no such template"},
        {R"({"components": [{"type": "Speedy", "extra": 3}]})",
         "assets/NewCars/car_02.json: components[0].extra: expected the name of a template"},
        // An instance, unlike a template field, cannot be left without one.
        {R"({"children": [{"template": null}]})", "assets/NewCars/car_02.json: children[0].template: expected the name of a template"},
        {R"({"children": [{"template": ["NewCars/car_01"]}]})",
         "assets/NewCars/car_02.json: children[0].template: expected the name of a template"},
        {R"({"components": [{"type": "Speedy",, }]})",
         "assets/NewCars/car_02.json: invalid JSON at line 1, column 35: syntax error while parsing object key - "
         "unexpected ','; expected string literal"},
        {R"([1, 2])", "assets/NewCars/car_02.json: expected an object"},
    };
    for (const Case& c : cases) {
        // The cases share one file name, so a template cached under it could be returned in place
        // of the newly written file.
        Template::ClearCache();
        assets.Write("NewCars/car_02.json", c.json);
        size_t objectsBefore = world.objectCount();
        try {
            // Load alone has to throw. No instance is made here, so field types, reference paths
            // and the templates named inside must already be checked while loading.
            Template::Load("NewCars/car_02");
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const DataError& e) {
            // The std::string makes this compare text; two char pointers would be compared by
            // address.
            EXPECT_EQ(std::string(e.what()), c.message) << c.json;
        }
        // Checking a template must not leave objects in the world, even when the error lies deep
        // in a child.
        EXPECT_EQ(world.objectCount(), objectsBefore) << "nothing half-loaded: " << c.json;
    }
}

TEST_F(DataTest, BrokenSceneLeavesTheRunningSceneAlone) {
    assets.Write("scenes/good.json", R"({"objects": [{"name": "keeper"}]})");
    // The first object is valid and the fault is in the second, so a loader that built objects as
    // it read them would leave "a" behind.
    assets.Write("scenes/bad.json", R"({"objects": [{"name": "a"}, {"name": "b", "components": [{"type": "Nope"}]}]})");
    SceneManager::Of(world).LoadSceneNow("good");
    EXPECT_THROW(SceneManager::Of(world).LoadSceneNow("bad"), DataError);
    EXPECT_NE(world.Find("keeper"), nullptr);
    EXPECT_EQ(world.Find("a"), nullptr);
    EXPECT_EQ(SceneManager::Of(world).activeSceneName(), "good");
}

TEST_F(DataTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    assets.Write("scenes/menu.json", R"({"objects": [{"name": "MenuThing"}]})");
    assets.Write("scenes/main.json", R"({"objects": [{"name": "maps"}]})");
    SceneManager::Of(world).LoadSceneNow("menu");
    GameObject* gm = world.CreateObject("GameManager");
    // Made by code and marked as kept, so it must outlive both scene changes below, while
    // MenuThing belongs to the menu scene and goes with it.
    world.DontDestroyOnLoad(gm);
    // A Ref turns false once its object is destroyed, so it can still be asked after the scene
    // change; a plain pointer would dangle.
    Ref<GameObject> menuThing(world.Find("MenuThing"));

    // Nothing has set allowSceneActivation yet, so the load starts out held. Its progress climbs
    // over the following frames and stops at 0.9, the share that can be done without touching the
    // running scene.
    auto load = SceneManager::Of(world).LoadSceneAsync("main");
    EXPECT_LT(load->progress(), 0.9f);
    for (int i = 0; i < 10; ++i) world.RunFrame(1.0 / 60);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_TRUE(menuThing) << "the old scene stays while activation is held";
    EXPECT_EQ(world.Find("maps"), nullptr);

    // One frame after permission is enough: the old scene goes, the new one comes and progress
    // reaches 1 within that RunFrame.
    load->allowSceneActivation = true;
    world.RunFrame(1.0 / 60);
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_FALSE(menuThing);
    EXPECT_NE(world.Find("maps"), nullptr);
    EXPECT_EQ(world.Find("GameManager"), gm) << "kept across loads";
    EXPECT_EQ(SceneManager::Of(world).activeSceneName(), "main");

    // Children added later to a kept object stay kept too.
    GameObject* net = world.CreateObject("net", gm);
    SceneManager::Of(world).LoadSceneNow("menu");
    EXPECT_EQ(world.Find("GameManager/net"), net);
}

TEST_F(DataTest, SceneObjectsAllExistBeforeAnyAwakes) {
    struct Finder : Component {
        bool found = false;
        // LaterObject comes after this one in the scene file, so it is found only if the whole
        // scene is created before the first Awake runs.
        void Awake() override { found = gameObject().world().Find("LaterObject") != nullptr; }
    };
    // The type is local to this test, so it is registered here and not with the shared ones.
    ComponentRegistry::Instance().Add<Finder>("Finder");
    assets.Write("scenes/s.json", R"({"objects": [{"name": "first", "components": [{"type": "Finder"}]},
                                                 {"name": "LaterObject"}]})");
    SceneManager::Of(world).LoadSceneNow("s");
    EXPECT_TRUE(world.Find("first")->GetComponent<Finder>()->found);
}

TEST_F(DataTest, TemplatesLoadedAheadOneAFrameAreWhatTheSceneBuilds) {
    // maps/a is used twice but needs loading once, so the queue is a, then b. The first a is
    // inactive; the active one at the end is what the lookup of maps/a/early can find.
    assets.Write("scenes/lvl.json", R"({"objects": [{"name": "maps", "children": [
        {"template": "maps/a", "active": false}, {"template": "maps/b"}, {"template": "maps/a"}]}]})");
    assets.Write("maps/a.json", R"({"children": [{"name": "early"}]})");
    assets.Write("maps/b.json", R"({"children": [{"name": "early"}]})");
    SceneManager::Of(world).LoadTemplatesAhead("lvl");
    world.RunFrame(1.0 / 60);
    // Changed after the first frame: a was loaded in it, b was still to come.
    assets.Write("maps/a.json", R"({"children": [{"name": "late"}]})");
    // Both files now say "late", so the child's name tells when a template was read: a in the
    // first frame, before the change, and b in the second, after it.
    assets.Write("maps/b.json", R"({"children": [{"name": "late"}]})");
    world.RunFrame(1.0 / 60);
    // The scene must take the templates already loaded; reading a again would bring in "late".
    SceneManager::Of(world).LoadSceneNow("lvl");
    EXPECT_NE(world.Find("maps/a/early"), nullptr);
    EXPECT_EQ(world.Find("maps/a/late"), nullptr);
    EXPECT_NE(world.Find("maps/b/late"), nullptr);
}

TEST_F(DataTest, TemplatesOfTwoScenesLoadAheadInTurnOrAllAtOnce) {
    assets.Write("scenes/lvl.json", R"({"objects": [{"template": "maps/a"}, {"template": "maps/b"}]})");
    assets.Write("scenes/menu.json", R"({"objects": [{"template": "maps/a"}, {"template": "ui/c"}]})");
    assets.Write("scenes/shop.json", R"({"objects": [{"template": "ui/d"}]})");
    // An empty object is a valid template, which is all that is needed to watch when each one is
    // loaded.
    for (const char* t : {"maps/a", "maps/b", "ui/c", "ui/d"}) assets.Write(std::string(t) + ".json", "{}");
    SceneManager& scenes = SceneManager::Of(world);
    scenes.LoadTemplatesAhead("lvl");
    scenes.LoadTemplatesAhead("menu");  // adds c; a is already on the list
    // The queue is now a, b, c at one template a frame: this frame loads a, the next b and the
    // third c. Had the second scene queued a again, c would need a fourth frame.
    world.RunFrame(1.0 / 60);
    EXPECT_TRUE(Template::IsLoaded("maps/a"));
    EXPECT_FALSE(Template::IsLoaded("maps/b"));
    world.RunFrame(1.0 / 60);
    world.RunFrame(1.0 / 60);
    EXPECT_TRUE(Template::IsLoaded("maps/b"));
    EXPECT_TRUE(Template::IsLoaded("ui/c")) << "the second scene's come after the first's, a frame each";
    scenes.LoadTemplatesNow("shop");
    EXPECT_TRUE(Template::IsLoaded("ui/d")) << "loaded at once, no frame needed";
}

TEST_F(DataTest, ABrokenTemplateLoadedAheadIsReportedByTheSceneThatBuildsIt) {
    // The broken template is listed first, so its failure comes before the good one's turn.
    assets.Write("scenes/lvl.json", R"({"objects": [{"template": "maps/bad"}, {"template": "maps/good"}]})");
    assets.Write("maps/bad.json", R"({"layer": "Sky"})");
    assets.Write("maps/good.json", R"({})");
    SceneManager::Of(world).LoadTemplatesAhead("lvl");
    SceneManager::Of(world).LoadTemplatesAhead("missing");  // no such scene: nothing to load
    SceneManager::Of(world).LoadTemplatesAhead("lvl");
    // Four frames outlast the two queued templates, so the broken one has certainly been tried.
    // Loading ahead must keep its error to itself, as no caller in the frame loop expects it.
    EXPECT_NO_THROW(for (int i = 0; i < 4; ++i) world.RunFrame(1.0 / 60));
    try {
        SceneManager::Of(world).LoadSceneNow("lvl");
        ADD_FAILURE() << "no error for the broken template";
    } catch (const DataError& e) {
        // The failure seen ahead of time was not lost: building the scene reports it, and names
        // the template's file and not the scene's.
        EXPECT_EQ(std::string(e.what()), "assets/maps/bad.json: layer: unknown layer 'Sky'");
    }
}

}  // namespace
}  // namespace ct
