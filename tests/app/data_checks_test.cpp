// Assets that load but are wrong: each is one DataError at load time naming the file and the
// field, never a crash or a hang later in the game (every component is registered, as in the
// game). Names from data stay inside the assets folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/SpriteCache.h"
#include "platform/scene/DataError.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Template.h"
#include "support/TempAssets.h"

namespace ct {
namespace {

// Feeds deliberately wrong JSON to the scene and template loaders and compares the start of the
// resulting DataError text with the one a Case expects. LoadError turns each load into a string,
// so a load that wrongly succeeds shows up as a mismatch too. Most wrong files are built from
// shared JSON fragments that a case completes and closes. Two further tests load the real assets
// through the same loaders, and try names that lead to files which exist just outside the assets
// folder.
struct Case {
    const char* file;  // under the assets folder; scenes/ are loaded as scenes, the rest as templates
    std::string json;
    const char* error;
};

// Loads the file the way the game would, and gives the message of its DataError.
std::string LoadError(World& world, const std::string& file) {
    // Cuts the five characters of ".json", so the name must end with it: "maps/m1.json" becomes
    // "maps/m1", the form Template::Load takes.
    const std::string stem = file.substr(0, file.size() - 5);
    try {
        // rfind with position 0 matches only at the start, so it is a prefix test. "scenes/l1"
        // then loses its seven characters "scenes/" and the scene is loaded as "l1".
        if (stem.rfind("scenes/", 0) == 0)
            SceneManager::Of(world).LoadSceneNow(stem.substr(7));
        else
            Template::Load(stem);
    } catch (const DataError& e) {
        // Only DataError becomes text. Another kind of exception, such as one of the JSON
        // library's own, passes through and fails the test, which is what the n1 case relies on.
        return e.what();
    }
    // No expected message starts with this text, so a wrong file that loads without complaint
    // fails the comparison and says why.
    return "(loaded)";
}

// Continues an object whose "components" are already written, hence the leading comma, and closes
// it. A and B are the only waypoints and "Edges" has no children, so C, Z and K1 in the maps below
// name nothing.
const char* kMapTail = R"(, "children": [{"name": "Waypoints", "children": [{"name": "A"}, {"name": "B"}]}, {"name": "Edges"}]})";

TEST(DataChecks, WhatTheGameReliesOnIsCheckedWhenTheDataIsLoaded) {
    Log::SetEchoToStderr(false);
    // Stops inside the "paths" array after one good route. Each map below adds a faulty second
    // route, which is why the errors speak of paths[1] and not paths[0].
    const std::string map = std::string(R"({"components": [{"type": "Traffic", "paths": ["A,B,AUT,0", )");
    // The last map leaves "paths" empty so that only startPoints can fail; there "A" exists and
    // "Z" does not, which puts the error at index 1.
    const std::string maps[] = {
        map + R"("A,C,AUT,0"]}])" + kMapTail,
        map + R"("A,B,K1,0"]}])" + kMapTail,
        map + R"("A,B,AUT,left"]}])" + kMapTail,
        map + R"("A,B"]}])" + kMapTail,
        std::string(R"({"components": [{"type": "Traffic", "paths": [], "startPoints": ["A", "Z"]}])") + kMapTail,
    };
    // Three entries per table, to agree with "TotalLevels": 3. The g cases add the level count and
    // the cars table, so one of those two is what goes wrong.
    const std::string tables = R"("starsNeededToPlayLevel": [0, 1, 2], "maxCarTime": [30, 30, 30], "maxPenaltyPoints": 20)";
    const std::string gm = R"({"components": [{"type": "GameManager", )" + tables;
    // Ends right before the value of GM, which l1 and l2 supply. The first object has a Camera but
    // no GameManager, so a reference to it finds an object that lacks the needed component, while
    // null finds no object at all.
    const std::string gameload = R"({"objects": [{"name": "Main Camera", "components": [{"type": "Camera"}]},
        {"name": "logo", "components": [{"type": "GameLogoAnimation", "GM": )";
    // Numbers meet two limits in turn: any beyond 1e6 in size is refused in general terms, and a
    // smaller one is then held to its field's own range. So a TotalLevels of 1000000000 and one of
    // 5000 give different messages, as do the road points 1000000000 and 50000. The g3 case also
    // has tables too short for 5000 levels, yet the range must be the error reported. Expected
    // texts may stop early, as in g4, because only the beginning is compared.
    const Case cases[] = {
        // A route through a name that is not on the map.
        {"maps/m1.json", maps[0], "assets/maps/m1.json: components[0].paths[1]: no waypoint 'C' under \"Waypoints\""},
        {"maps/m2.json", maps[1], "assets/maps/m2.json: components[0].paths[1]: no corner point 'K1' under \"Edges\""},
        {"maps/m3.json", maps[2], "assets/maps/m3.json: components[0].paths[1]: expected a whole number as the direction"},
        {"maps/m4.json", maps[3], "assets/maps/m4.json: components[0].paths[1]: expected \"begin,end,corner,direction\""},
        {"maps/m5.json", maps[4], "assets/maps/m5.json: components[0].startPoints[1]: no waypoint 'Z'"},
        // Car templates without the body that collides.
        {"NewCars/c1.json", R"({"tag": "Car", "components": [{"type": "CarController"}]})",
         "assets/NewCars/c1.json: components[0]: the car has no child \"body\""},
        {"NewCars/c2.json",
         R"({"components": [{"type": "CarController"}], "children": [{"name": "body", "components": [{"type": "BoxCollider", "isTrigger": true}]}]})",
         "assets/NewCars/c2.json: components[0]: the car's \"body\" has no solid BoxCollider"},
        // Level tables against the number of levels.
        {"prefabs/g1.json", (gm + R"(, "TotalLevels": 3, "carsNeededToPassFor3Stars": [10, 10]}]})"),
         "assets/prefabs/g1.json: components[0].carsNeededToPassFor3Stars: has 2 entries for 3 levels (TotalLevels)"},
        {"prefabs/g2.json", (gm + R"(, "TotalLevels": 1000000000, "carsNeededToPassFor3Stars": [1, 1, 1]}]})"),
         "assets/prefabs/g2.json: components[0].TotalLevels: expected a whole number no larger than 1e6 in size"},
        {"prefabs/g3.json", (gm + R"(, "TotalLevels": 5000, "carsNeededToPassFor3Stars": [1, 1, 1]}]})"),
         "assets/prefabs/g3.json: components[0].TotalLevels: expected a number from 1 to 1000, got 5000"},
        {"prefabs/g4.json", (gm + R"(, "TotalLevels": 3, "carsNeededToPassFor3Stars": [10, 0, 10]}]})"),
         "assets/prefabs/g4.json: components[0].carsNeededToPassFor3Stars[1]: expected a number from 1 to"},
        // The loading scene without its game manager would wait on its logo for ever.
        {"scenes/l1.json", (gameload + R"("/Main Camera"}]}]})"),
         "assets/scenes/l1.json: objects[1].components[0].GM: 'Main Camera' has no GameManager"},
        {"scenes/l2.json", (gameload + R"(null}]}]})"), "assets/scenes/l2.json: objects[1].components[0].GM: names no object"},
        // Numbers that would reach Box2D or the road drawing.
        {"prefabs/b1.json", R"({"components": [{"type": "Rigidbody", "linearDamping": -1}]})",
         "assets/prefabs/b1.json: components[0].linearDamping: expected a number from 0 to 1e+06, got -1"},
        {"prefabs/b2.json", R"({"position": [100000, 0]})", "assets/prefabs/b2.json: position: expected a number from -10000 to 10000, got 100000"},
        {"prefabs/b3.json", R"({"position": [0, 1e39]})", "assets/prefabs/b3.json: position: expected a number no larger than 1e6 in size"},
        {"prefabs/b4.json", R"({"scale": 1e300})", "assets/prefabs/b4.json: scale: expected a number no larger than 1e6 in size"},
        {"prefabs/b5.json", R"({"children": [{"components": [{"type": "BoxCollider", "size": [-1, 1]}]}]})",
         "assets/prefabs/b5.json: children[0].components[0].size: expected a number from 0 to 10000, got -1"},
        {"prefabs/r1.json", R"({"components": [{"type": "RoadSurface", "roads": [{"points": [[0, 0], [1000000000, 0]]}]}]})",
         "assets/prefabs/r1.json: components[0].roads[0].points[1]: expected a number no larger than 1e6 in size"},
        {"prefabs/r2.json", R"({"components": [{"type": "RoadSurface", "roads": [{"points": [[0, 0], [50000, 0]]}]}]})",
         "assets/prefabs/r2.json: components[0].roads[0].points[1]: expected a number from -10000 to 10000, got 50000"},
        {"prefabs/r3.json", R"({"components": [{"type": "RoadSurface", "roads": [{"points": [[0, 0], [5, 0]], "lanes": 100000}]}]})",
         "assets/prefabs/r3.json: components[0].roads[0].lanes: expected a number from 1 to 16, got 100000"},
        {"prefabs/t1.json", R"({"components": [{"type": "Text", "fontSize": 90000}]})",
         "assets/prefabs/t1.json: components[0].fontSize: expected a number from 0 to 1000, got 90000"},
        // A number no double holds (the JSON reader refused it with an exception of its own).
        {"prefabs/n1.json", "[80e3939]", "assets/prefabs/n1.json: invalid JSON: number overflow parsing '80e3939'"},
        // A name with a line break stays on one line.
        {"prefabs/k1.json", "{\"odd\\nkey\": 1}", "assets/prefabs/k1.json: odd\\nkey: unknown key 'odd\\nkey'"},
    };
    // Every case gets its own folder and World, so neither files nor loaded objects of one case
    // can influence the next. The World is declared after the folder and is therefore destroyed
    // before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        test::TempAssets assets;
        World world;
        assets.Write(c.file, c.json);
        const std::string error = LoadError(world, c.file);
        // A prefix comparison: the message must begin with the expected file, field and reason,
        // but may go on after them.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        // Matters for k1, whose JSON escape \n is parsed into a real line break inside the key.
        // The message has to print it as a backslash and an n again to stay on one line.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// Sets up no temporary folder, so the loaders read the game's own files. This is the counterpart
// of the test above: a check made too strict would refuse real data here.
TEST(DataChecks, TheShippedAssetsPassTheirOwnChecks) {
    Log::SetEchoToStderr(false);
    World world;
    for (const char* scene : {"splash", "gameload", "menu", "main"}) EXPECT_NO_THROW(SceneManager::Of(world).LoadSceneNow(scene)) << scene;
    // Without this, a folder in which no car template was found would pass unnoticed.
    EXPECT_FALSE(Template::LoadAll("NewCars").empty());
}

TEST(DataChecks, NamesFromDataResolveInsideTheAssetsFolderOnly) {
    Log::SetEchoToStderr(false);
    // A real template, scene and sprite sit just outside the assets folder; data must not
    // reach them, by a relative climb or by an absolute path.
    test::TempAssets assets;
    // A sibling of the assets folder, so a single "../" reaches it. With the root /tmp/x it is
    // /tmp/outside-x, and the root's own name in it keeps different temporary folders apart.
    const std::filesystem::path outside = assets.root().parent_path() / ("outside-" + assets.root().filename().string());
    std::filesystem::create_directories(outside);
    // The files must really exist: if they were missing, a load would fail for that reason and the
    // test would not show that the name itself is refused.
    std::ofstream(outside / "evil.json") << R"({"objects": [], "name": "evil"})";
    std::ofstream(outside / "evil.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)";
    // Both names leave out the extension, because the template loader adds ".json" itself; the
    // sprite cases append ".svg" by hand.
    const std::string climb = "../" + outside.filename().string() + "/evil";
    // An absolute path needs its own case, since joining it to a folder with std::filesystem's /
    // operator drops the folder and keeps the absolute path alone.
    const std::string absolute = (outside / "evil").string();
    World world;
    // The JSON stays empty here because it depends on paths known only at run time. Entry i takes
    // its content from texts[i], so the two arrays must keep the same order and length.
    const Case cases[] = {
        {"prefabs/p1.json", "", "assets/prefabs/p1.json: children[0].template: names a template outside the assets folder"},
        {"prefabs/p2.json", "", "assets/prefabs/p2.json: children[0].template: names a template outside the assets folder"},
        {"prefabs/p3.json", "", "assets/prefabs/p3.json: components[0].CarAutoBreakBrain: names a template outside the assets folder"},
        {"prefabs/p4.json", "", "assets/prefabs/p4.json: components[0].sprite: names a sprite outside the assets folder"},
        {"prefabs/p5.json", "", "assets/prefabs/p5.json: components[0].sprite: names a sprite outside the assets folder"},
    };
    // The GameManager text has complete tables for one level, so its other checks pass and the
    // template name in CarAutoBreakBrain is the field that fails.
    const std::string texts[] = {
        R"({"children": [{"template": ")" + climb + R"("}]})",
        R"({"children": [{"template": ")" + absolute + R"("}]})",
        R"({"components": [{"type": "GameManager", "TotalLevels": 1, "starsNeededToPlayLevel": [0], "carsNeededToPassFor3Stars": [1], "maxCarTime": [1], "maxPenaltyPoints": 1, "CarAutoBreakBrain": ")" +
            climb + R"("}]})",
        R"({"components": [{"type": "SpriteRenderer", "sprite": ")" + climb + R"(.svg"}]})",
        R"({"components": [{"type": "SpriteRenderer", "sprite": ")" + absolute + R"(.svg"}]})",
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].file);
        assets.Write(cases[i].file, texts[i]);
        const std::string error = LoadError(world, cases[i].file);
        EXPECT_EQ(error.rfind(cases[i].error, 0), 0u) << error;
    }
    // Now the loaders are called directly, with no asset file that refers to the name, so the
    // template error starts with the refused name itself.
    for (const std::string& name : {climb, absolute}) {
        try {
            Template::Load(name);
            ADD_FAILURE() << "loaded " << name;
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()), "assets/" + name + ".json: a template name must stay inside the assets folder");
        }
        // Scenes are looked up under scenes/, so the extra "../" first climbs back to the assets
        // folder; from there the relative name leads to the same outside file as for templates.
        EXPECT_THROW(SceneManager::Of(world).LoadSceneNow("../" + name), DataError) << name;
        // A refused sprite is reported by an empty result, not by a DataError as with templates
        // and scenes.
        EXPECT_FALSE(SpriteCache::Get(name + ".svg")) << name;
    }
    // The folder lies beside the temporary assets root, not under it, so it has to be removed
    // separately.
    std::filesystem::remove_all(outside);
}

}  // namespace
}  // namespace ct
