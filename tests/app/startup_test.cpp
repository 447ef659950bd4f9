// Start-up: the loading scene wakes the game manager, reads the save, loads the car
// templates and opens the menu or, on a first start, the first level; the splash hands over
// to it; and the screen-ratio scaler.
#include <gtest/gtest.h>

#include <fstream>

#include "app/GameComponents.h"
#include "app/GameLogoAnimation.h"
#include "app/ScaleUIToRatio.h"
#include "app/SplashBehaviour.h"
#include "game/GameManager.h"
#include "game/SaveFile.h"
#include "game/StorageNotice.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/scene/Assets.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/UIGraphic.h"
#include "support/ScratchDataFixture.h"
#include "support/TempAssets.h"

namespace ct {
namespace {

// Plays start-up through real scene files in a scratch data directory, stepping the world 60
// frames to the second so that timed steps fall on known frames. SetUp copies the real files
// beside tiny marker scenes, and a scene listener records how many car templates the game manager
// held at each activation. A test puts any save in place first, then loads the splash or the
// loading scene, runs some seconds and checks which scene became active. The scaler test at the
// end stands apart, with its own worlds.
class StartupTest : public test::ScratchDataFixture {
protected:
    void SetUp() override {
        ScratchDataFixture::SetUp();
        // The real loading scene, game manager and splash; stand-ins for the menu and the
        // level, and one car template.
        real_ = {"scenes/gameload.json", "scenes/splash.json", "prefabs/GameManager.json", "sprites/ui/logo.svg",
                 "prefabs/revival_heart.json", "prefabs/auto_brake_brain.json", "prefabs/bonus_money.json",
                 "prefabs/storage_notice.json"};
        // All real texts are read into memory before TempAssets is created and written out after
        // it, so the reading does not depend on where assets come from once it exists. Each listed
        // file must exist, because the result of ReadText is dereferenced unchecked.
        std::vector<std::pair<std::string, std::string>> copies;
        for (const std::string& file : real_) copies.emplace_back(file, *Assets::ReadText(file));
        assets = std::make_unique<test::TempAssets>();
        for (const auto& [file, text] : copies) assets->Write(file, text);
        assets->Write("scenes/menu.json", R"({"objects": [{"name": "menu_marker"}]})");
        assets->Write("scenes/main.json", R"({"objects": [{"name": "level_marker"}]})");
        assets->Write("NewCars/car_01.json", R"({"name": "car_01", "tag": "Car"})");
        // The count is taken at the moment of activation, since looking at the manager later could
        // not show whether the templates came before or after the scene. Without a manager, as in
        // a scene that has none yet, it records 0.
        SceneManager::Of(world).AddSceneActivatedListener([this](const std::string& name) {
            auto* gm = FindObjectOfType<GameManager>();
            activations.push_back({name, gm ? gm->game_cars.size() : 0u});
        });
    }
    void RunSeconds(double seconds) {
        // The frame count is cut to a whole number: 1.9 s gives 114 frames, 0.2 s gives 12.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) world.RunFrame(1.0 / 60.0);
    }
    GameManager* Manager() { return FindObjectOfType<GameManager>(); }
    static void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    struct Activation {
        std::string scene;
        size_t carTemplates;
    };
    std::unique_ptr<test::TempAssets> assets;
    World world;
    std::vector<Activation> activations;
    std::vector<std::string> real_;
};

TEST_F(StartupTest, FirstStartGoesFromTheSplashStraightIntoTheFirstLevel) {
    SceneManager::Of(world).LoadSceneNow("splash");
    // The two runs bracket the handover: the splash is still active after 114 frames and has gone
    // by frame 126, so it happens near two seconds.
    RunSeconds(1.9);
    EXPECT_EQ(SceneManager::Of(world).activeSceneName(), "splash");
    RunSeconds(0.2);
    ASSERT_EQ(SceneManager::Of(world).activeSceneName(), "gameload");

    GameManager* gm = Manager();
    ASSERT_NE(gm, nullptr);
    EXPECT_TRUE(Preferences::Instance().HasKey("sound")) << "its creation ran";
    // The loading scene came up between 1.9 and 2.1 s, so it is now 4.5 to 4.7 s old and must
    // still wait. One more second takes it past the 5 s minimum.
    RunSeconds(4.5);  // 4 s of growth and 1 s of waiting at least
    EXPECT_EQ(SceneManager::Of(world).activeSceneName(), "gameload");
    RunSeconds(1.0);

    ASSERT_EQ(SceneManager::Of(world).activeSceneName(), "main");
    EXPECT_NE(world.Find("level_marker"), nullptr);
    // The same pointer is expected, so a second manager created by the new scene would fail here
    // too.
    ASSERT_EQ(Manager(), gm) << "the game manager survives the change";
    EXPECT_EQ(gm->CurrentSelectedMap, 0);
    EXPECT_EQ(gm->actualScene, "main");
    ASSERT_EQ(activations.back().scene, "main");
    EXPECT_EQ(activations.back().carTemplates, 1u) << "car templates are there before the level wakes";
    auto logo = std::find_if(Log::Captured().begin(), Log::Captured().end(),
                             [](const std::string& l) { return l.find("activating op") != std::string::npos; });
    EXPECT_NE(logo, Log::Captured().end());
}

TEST_F(StartupTest, LaterStartOpensTheMenuWithTheSavedProgress) {
    SaveGameData save;
    save.player_money = 321;
    save.levelData = std::vector<LevelData>{{2, 0, 9}, {0, 0, 0}, {0, 0, 0}};
    save.player_cars = std::vector<std::string>{"car_01"};
    // The save has to be on disk before the loading scene starts, because the manager reads it
    // during start-up.
    ASSERT_TRUE(SaveFile::Write((data.path() / SaveFile::kFileName).string(), save));

    SceneManager::Of(world).LoadSceneNow("gameload");
    // 360 frames, enough for the 5 s the loading scene takes at least.
    RunSeconds(6);
    ASSERT_EQ(SceneManager::Of(world).activeSceneName(), "menu");
    GameManager* gm = Manager();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->player_money, 321);
    EXPECT_EQ(gm->actualScene, "menu");
    EXPECT_EQ(activations.back().carTemplates, 1u);
}

TEST_F(StartupTest, ADamagedSaveIsToldOnceOnScreenAcrossTheFirstSceneChange) {
    WriteFile(data.path() / SaveFile::kFileName, "CTSAVE1 cut short");
    SceneManager::Of(world).LoadSceneNow("gameload");
    RunSeconds(0.1);
    // This raw pointer is used again after the scene change. That works because the banner hangs
    // under the GameManager object, which survives the change.
    GameObject* banner = world.Find("GameManager/StorageNotice/banner");
    ASSERT_NE(banner, nullptr) << "shown in the loading scene";
    EXPECT_EQ(banner->FindChild("message")->GetComponent<Text>()->key, "notice.save_kept_aside");
    EXPECT_FALSE(banner->FindChild("more")->activeSelf()) << "one message";
    RunSeconds(6);
    ASSERT_EQ(SceneManager::Of(world).activeSceneName(), "main") << "a first start";
    EXPECT_TRUE(banner->activeInHierarchy()) << "still up in the first level";
    // The banner is up at 6.1 s and must be down by 10.1 s; the further two seconds show that it
    // does not come back.
    RunSeconds(4);
    EXPECT_FALSE(banner->activeInHierarchy());
    RunSeconds(2);
    EXPECT_FALSE(banner->activeInHierarchy()) << "once";
    // With no problem there is nothing to tell; with both, the save's message comes before the one
    // for the settings.
    EXPECT_TRUE(StorageNotice::MessagesFor(GameManager::SaveProblem::None, Preferences::LoadProblem::None).empty());
    EXPECT_EQ(StorageNotice::MessagesFor(GameManager::SaveProblem::Unreadable, Preferences::LoadProblem::KeptAside),
              (std::vector<std::string>{"notice.save_unreadable", "notice.settings_reset"}));
}

TEST(ScaleUIToRatio, ScalesFromTheReferenceScreen) {
    ScaleUIToRatio::Register();
    // The expected values follow from a 720 by 1280 reference: 1080 / 720 = 1.5 and 2400 / 1280 =
    // 1.875, so a scale of {2, 1, 1} becomes {3, 1.875, 1}. Without preserve, x is not a plain
    // product: at twice the width an old x of 2 ends as 3, not 4.
    struct Case {
        float w, h;
        bool preserve;
        Vec3 before, after;
    } cases[] = {
        {1080, 1920, true, {1, 1, 1}, {1.5f, 1.5f, 1}},
        {1440, 2560, true, {1, 1, 1}, {2, 2, 1}},
        {1080, 2400, true, {2, 1, 1}, {3, 1.875f, 1}},  // a taller phone stretches y only by its height
        {1440, 2560, false, {1, 1, 1}, {2, 1, 1}},
        {1440, 2560, false, {2, 3, 1}, {3, 2, 1}},       // y takes the old x
    };
    // The screen size is shared by the whole process, so it is put back at the end. The checks in
    // the loop are EXPECTs, which do not leave the test early, so the restore is reached even when
    // one fails.
    const Vec2 oldSize = Camera::ScreenSize();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << (c.preserve ? " preserve" : " stretch"));
        World world;
        Camera::SetScreenSize({c.w, c.h});
        GameObject* o = world.CreateObject("panel");
        // The object is switched off while it is set up, so that the component's creation step,
        // which does the scaling, runs only once scale and preserve_ratio have their values.
        o->SetActive(false);
        o->SetLocalScale(c.before);
        o->AddComponent<ScaleUIToRatio>()->preserve_ratio = c.preserve;
        o->SetActive(true);  // created now
        // Switching off and on again must not scale a second time; the first case would then end
        // at 2.25 instead of 1.5.
        o->SetActive(false);
        o->SetActive(true);  // only once
        EXPECT_FLOAT_EQ(o->localScale().x, c.after.x);
        EXPECT_FLOAT_EQ(o->localScale().y, c.after.y);
        EXPECT_FLOAT_EQ(o->localScale().z, c.after.z);
    }
    Camera::SetScreenSize(oldSize);
}

}  // namespace
}  // namespace ct
