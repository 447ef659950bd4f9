// Pause and resume of a level, the tip panel, and the HUD panels coming in after the level
// starts.
#include <gtest/gtest.h>

#include "level/InGameButtons.h"
#include "level/InfoTipsMenu.h"
#include "level/MainProgressiveLoading.h"
#include "level/WarningAnimation.h"
#include "platform/core/World.h"
#include "platform/engine/PlatformComponents.h"
#include "platform/render/SpriteCache.h"
#include "platform/ui/UIGraphic.h"

namespace ct {
namespace {

// Drives the level's UI components in a bare World, stepping time by hand at 60 frames a second.
// The fixture registers the component types first, since each test then adds those components to
// plain named objects and hands them their panels by reference. Button handlers are called
// directly and take effect at once, while animations and delays move only when a test runs frames.
// The world's time scale links the two: pausing sets it to 0, resuming puts it back to 1.
constexpr double kFrame = 1.0 / 60;

class PauseTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUiComponents();
        WarningAnimation::Register();
        InGameButtons::Register();
        InfoTipsMenu::Register();
        MainProgressiveLoading::Register();
        // One frame before any object exists, so the clock already carries a 1/60 s step when a
        // test opens a panel. It also counts toward the world time that runTo compares with.
        world.RunFrame(kFrame);
    }
    // Panels start inactive, so a later activeSelf() of true can only come from the code under
    // test.
    GameObject* Panel(const char* name) {
        GameObject* o = world.CreateObject(name);
        o->SetActive(false);
        return o;
    }
    World world;
};

TEST_F(PauseTest, PauseStopsTheGameOnceAndResumeRestoresItWhileTheMenuShrinks) {
    GameObject* menu = Panel("pause_menu");
    menu->AddComponent<WarningAnimation>();
    GameObject* dark = Panel("dark_bg");
    auto* buttons = world.CreateObject("Canvas")->AddComponent<InGameButtons>();
    buttons->pause_menu = Ref<GameObject>(menu);
    buttons->dark_bg = Ref<GameObject>(dark);

    buttons->PauseGame();
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_TRUE(dark->activeSelf());
    EXPECT_FLOAT_EQ(menu->localScale().x, 1.0f) << "shown whole, without the opening";
    EXPECT_DOUBLE_EQ(world.time().timeScale(), 0.0);

    // A second press while paused changes nothing, even after the backdrop was hidden by hand.
    dark->SetActive(false);
    // The hidden backdrop is the probe: a pause that ran again would show it. It is then switched
    // back on, so that the check after ResumeGame has something to see disappear.
    buttons->PauseGame();
    EXPECT_FALSE(dark->activeSelf());
    dark->SetActive(true);

    buttons->ResumeGame();
    EXPECT_DOUBLE_EQ(world.time().timeScale(), 1.0);
    EXPECT_FALSE(dark->activeSelf()) << "the backdrop goes at once";
    world.RunFrame(kFrame);
    EXPECT_TRUE(menu->activeSelf()) << "the menu shrinks away";
    EXPECT_LT(menu->localScale().x, 1.0f);
    // The menu loses about a tenth of its size per frame, so some ten frames bring it to the point
    // where it is hidden; 20 leave room to spare.
    for (int i = 0; i < 20; ++i) world.RunFrame(kFrame);
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_FLOAT_EQ(menu->localScale().x, 1.0f);

    buttons->PauseGame();  // and it pauses again
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_DOUBLE_EQ(world.time().timeScale(), 0.0);
}

// Adds a tip panel with three tips. The codes, images, titles and infos are parallel lists matched
// by index: "speed" is entry 1, so it brings speed.svg, "Speed zones" and "Slow down."
class TipsTest : public PauseTest {
protected:
    void SetUp() override {
        // The base must run first: it registers the component types added below.
        PauseTest::SetUp();
        tip = Panel("InfoTip");
        tip->AddComponent<WarningAnimation>();
        image = world.CreateObject("Image", tip)->AddComponent<Image>();
        title = world.CreateObject("title", tip)->AddComponent<Text>();
        info = world.CreateObject("info", tip)->AddComponent<Text>();
        tips = world.CreateObject("tips")->AddComponent<InfoTipsMenu>();
        // Only the panel is handed over. The picture and texts are its children, and the pointers
        // kept by the fixture serve the checks.
        tips->InfoTip = Ref<GameObject>(tip);
        tips->codes = {"train", "speed", "stop"};
        tips->images = {SpriteCache::Get("sprites/ui/features/train.svg"),
                        SpriteCache::Get("sprites/ui/features/speed.svg"),
                        SpriteCache::Get("sprites/ui/features/stop.svg")};
        tips->titles = {"Trains", "Speed zones", "Stop signs"};
        tips->infos = {"Trains wreck cars.", "Slow down.", "Stop first."};
    }
    GameObject* tip = nullptr;
    Image* image = nullptr;
    Text *title = nullptr, *info = nullptr;
    InfoTipsMenu* tips = nullptr;
};

TEST_F(TipsTest, ATipFillsThePanelAndTintsOnlyTheTrainAndSpeedPictures) {
    tips->ShowTip("train");
    EXPECT_TRUE(tip->activeSelf());
    // No frame has run since ShowTip, so the opening still stands at its first size, 0.
    EXPECT_FLOAT_EQ(tip->localScale().x, 0.0f) << "opens with the pop-up animation";
    EXPECT_EQ(image->sprite.Path(), "sprites/ui/features/train.svg");
    EXPECT_EQ(image->color, (Color{0.33f, 0.33f, 0.33f, 1}));
    EXPECT_EQ(title->text, "Trains");
    EXPECT_EQ(info->text, "Trains wreck cars.");

    // The order matters: "stop" has to follow "train", or there would be no grey left over to
    // find.
    tips->ShowTip("stop");  // no tint of its own: the grey stays
    EXPECT_EQ(image->sprite.Path(), "sprites/ui/features/stop.svg");
    EXPECT_EQ(image->color, (Color{0.33f, 0.33f, 0.33f, 1}));
    EXPECT_EQ(title->text, "Stop signs");

    tips->ShowTip("speed");
    EXPECT_EQ(image->color, (Color{0.78f, 0.17f, 0.12f, 1}));

    tips->ShowTip("unknown");  // the panel keeps what it showed
    EXPECT_EQ(title->text, "Speed zones");
    EXPECT_EQ(image->sprite.Path(), "sprites/ui/features/speed.svg");
}

TEST_F(TipsTest, AnUnknownCodeStillOpensThePanelAndCloseHidesIt) {
    tips->ShowTip("nope");
    EXPECT_TRUE(tip->activeSelf());
    EXPECT_EQ(title->text, "");
    // 15 frames are 0.25 s, longer than the opening or the closing takes, so Close starts from a
    // fully open panel and has finished by the check.
    for (int i = 0; i < 15; ++i) world.RunFrame(kFrame);
    tips->Close();
    for (int i = 0; i < 15; ++i) world.RunFrame(kFrame);
    EXPECT_FALSE(tip->activeSelf());
}

TEST_F(PauseTest, TheTopPanelComesAfterHalfASecondAndTheRewardPanelThreeSecondsLater) {
    GameObject* top = Panel("Top_Panel");
    GameObject* reward = Panel("reward_panel");
    auto* loading = world.CreateObject("Canvas")->AddComponent<MainProgressiveLoading>();
    loading->Top_Panel = Ref<GameObject>(top);
    loading->reward_panel = Ref<GameObject>(reward);
    // Takes an absolute world time, not a duration. The 1e-9 absorbs the rounding of summed frame
    // times, which could otherwise cost an extra frame.
    auto runTo = [&](double t) { while (world.time().time() + 1e-9 < t) world.RunFrame(kFrame); };

    // Each delay is bracketed by a check on either side: 0.45 and 0.55 around 0.5 s, then 3.45 and
    // 3.6 around 0.5 + 3 = 3.5 s.
    runTo(0.45);
    EXPECT_FALSE(top->activeSelf());
    runTo(0.55);
    EXPECT_TRUE(top->activeSelf());
    runTo(3.45);
    EXPECT_FALSE(reward->activeSelf());
    runTo(3.6);
    EXPECT_TRUE(reward->activeSelf());
}

}  // namespace
}  // namespace ct
