// The pop-up animation frame by frame at 60 fps: open grows from 0 in steps of a sixth of the
// authored size per 1/6 s, close shrinks to the 0.1 threshold, hides the panel and puts its
// authored size back; at time scale 0 both stand still.
#include <gtest/gtest.h>

#include <vector>

#include "level/WarningAnimation.h"
#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"

namespace ct {
namespace {

constexpr double kFrame = 1.0 / 60;

class WarningAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        WarningAnimation::Register();
        world.RunFrame(kFrame);  // a running game: the frame time is 1/60 s when a click opens a panel
    }

    // An inactive panel with its authored open size.
    WarningAnimation* MakePanel(Vec3 scale = {1, 1, 1}) {
        GameObject* panel = world.CreateObject("pause_menu");
        panel->SetLocalScale(scale);
        panel->SetActive(false);
        return panel->AddComponent<WarningAnimation>();
    }

    // Scale x after each frame until the animation ends (at most `limit` frames).
    std::vector<float> RunUntilDone(WarningAnimation* anim, int limit = 30) {
        std::vector<float> seen;
        for (int i = 0; i < limit && anim->runningRoutineCount() > 0; ++i) {
            world.RunFrame(kFrame);
            seen.push_back(anim->gameObject().localScale().x);
            const Vec3 s = anim->gameObject().localScale();
            EXPECT_FLOAT_EQ(s.y, s.x);
            EXPECT_FLOAT_EQ(s.z, 1.0f);
        }
        return seen;
    }

    World world;
};

TEST_F(WarningAnimationTest, OpenGrowsFromNothingToTheAuthoredSizeInAboutElevenFrames) {
    for (const float size : {1.0f, 2.0f}) {
        SCOPED_TRACE(size);
        WarningAnimation* anim = MakePanel({size, size, 5});
        GameObject& panel = anim->gameObject();

        anim->Open();
        EXPECT_TRUE(panel.activeSelf());
        EXPECT_FLOAT_EQ(panel.localScale().x, 0.0f);
        EXPECT_FLOAT_EQ(panel.localScale().z, 1.0f);

        const std::vector<float> seen = RunUntilDone(anim);
        ASSERT_GE(seen.size(), 10u);
        EXPECT_LE(seen.size(), 12u);
        for (size_t i = 0; i + 1 < seen.size(); ++i) {
            EXPECT_NEAR(seen[i], 0.1f * size * static_cast<float>(i + 1), 1e-4f) << "frame " << i + 1;
        }
        EXPECT_FLOAT_EQ(seen.back(), size);
        EXPECT_EQ(panel.localScale(), (Vec3{size, size, 1}));
    }
}

TEST_F(WarningAnimationTest, CloseShrinksToTheThresholdThenHidesAtItsAuthoredSize) {
    WarningAnimation* anim = MakePanel();
    GameObject& panel = anim->gameObject();
    anim->Open();
    RunUntilDone(anim);

    anim->Close();
    std::vector<float> visible{panel.localScale().x};
    for (int i = 0; i < 30 && panel.activeSelf(); ++i) {
        world.RunFrame(kFrame);
        if (panel.activeSelf()) visible.push_back(panel.localScale().x);
    }
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(panel.localScale(), (Vec3{1, 1, 1}));  // ready for the next open
    EXPECT_FLOAT_EQ(visible.front(), 1.0f);
    EXPECT_GT(visible.back(), 0.1f - 1e-4f);     // never drawn below the threshold
    EXPECT_LT(visible.back(), 0.2f + 1e-4f);     // but shrunk all the way to it
    EXPECT_GE(visible.size(), 9u);
    EXPECT_LE(visible.size(), 10u);

    // The restored size is the next open's target.
    anim->Open();
    RunUntilDone(anim);
    EXPECT_FLOAT_EQ(panel.localScale().x, 1.0f);
}

TEST_F(WarningAnimationTest, AtTimeScaleZeroAnOpenedPanelWaitsInvisibleUntilTheGameResumes) {
    WarningAnimation* anim = MakePanel();
    GameObject& panel = anim->gameObject();
    world.time().SetTimeScale(0);
    world.RunFrame(kFrame);

    anim->Open();
    for (int i = 0; i < 20; ++i) world.RunFrame(kFrame);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_FLOAT_EQ(panel.localScale().x, 0.0f);

    world.time().SetTimeScale(1);
    RunUntilDone(anim);
    EXPECT_FLOAT_EQ(panel.localScale().x, 1.0f);

    // Closing while paused holds the panel where it is.
    world.time().SetTimeScale(0);
    world.RunFrame(kFrame);
    anim->Close();
    for (int i = 0; i < 20; ++i) world.RunFrame(kFrame);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_FLOAT_EQ(panel.localScale().x, 1.0f);
}

TEST_F(WarningAnimationTest, AuthoredButtonsOpenAndCloseThePanel) {
    WarningAnimation* anim = MakePanel();
    const ComponentRegistry::TypeInfo* type = ComponentRegistry::Instance().Find("WarningAnimation");
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->FindMethod("Open"), nullptr);
    ASSERT_NE(type->FindMethod("Close"), nullptr);

    type->FindMethod("Open")->call(*anim, Json());
    EXPECT_TRUE(anim->gameObject().activeSelf());
    RunUntilDone(anim);
    type->FindMethod("Close")->call(*anim, Json());
    RunUntilDone(anim);
    EXPECT_FALSE(anim->gameObject().activeSelf());
}

}  // namespace
}  // namespace ct
