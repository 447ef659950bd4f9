// Keyframe animations played by name: linear keys, the clip's end, loops, the time scale.
#include <gtest/gtest.h>

#include "platform/core/GameTime.h"
#include "platform/scene/DataError.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIGraphic.h"
#include "support/UiTestScene.h"

namespace ct {
namespace {

class UiAnimationTest : public test::UiSceneFixture {
protected:
    void Frame(double seconds) { world.RunFrame(seconds); }
};

// A pop-up that grows from nothing in 0.5 s, shows its badge once past 0.25 s and fades its title in.
const char* kPopUp = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "popup", "components": [{"type": "RectTransform"}, {"type": "Animation", "clips": [
     {"name": "open", "length": 0.5, "tracks": [
        {"property": "scale", "keys": [[0, 0], [0.5, 1]]},
        {"target": "badge", "property": "active", "keys": [[0, 0], [0.5, 1]]},
        {"target": "title", "property": "alpha", "keys": [[0, 0], [0.5, 1]]},
        {"target": "title", "property": "anchoredPosition", "keys": [[0, 0, -100], [0.5, 0, 0]]}]},
     {"name": "pulse", "length": 1, "loop": true, "tracks": [
        {"property": "position", "keys": [[0, 0, 0], [1, 10, 20]]}]}]}],
   "children": [{"name": "badge", "active": false, "components": [{"type": "RectTransform"}]},
                {"name": "title", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "Paused"}]}]}]})";

TEST_F(UiAnimationTest, ScaleActiveAndAlphaFollowTheKeysAndStandStillAtTimeScaleZero) {
    GameObject* canvas = Build(kPopUp);
    GameObject* popup = canvas->FindChild("popup");
    GameObject* badge = canvas->FindChild("popup/badge");
    auto* title = canvas->FindChild("popup/title")->GetComponent<Text>();
    auto* anim = popup->GetComponent<Animation>();

    anim->Play("open");
    EXPECT_EQ(popup->localScale(), Vec3(0, 0, 1)) << "Play puts the first frame at once";
    EXPECT_FALSE(badge->activeSelf());
    Frame(0.2);
    EXPECT_NEAR(popup->localScale().x, 0.4f, 1e-5);
    EXPECT_NEAR(popup->localScale().y, 0.4f, 1e-5);
    EXPECT_FALSE(badge->activeSelf()) << "the active key reads 0.4: below one half";
    EXPECT_NEAR(title->color.a, 0.4f, 1e-5);
    EXPECT_NEAR(RectTransform::Of(title->gameObject())->anchoredPosition.y, -60, 1e-3);

    Time::SetTimeScale(0);
    for (int i = 0; i < 5; ++i) Frame(0.2);
    EXPECT_NEAR(popup->localScale().x, 0.4f, 1e-5) << "paused games hold their animations";

    Time::SetTimeScale(1);
    Frame(0.1);
    EXPECT_TRUE(badge->activeSelf()) << "at 0.3 s the active key reads 0.6";
    Frame(0.3);
    EXPECT_EQ(popup->localScale(), Vec3(1, 1, 1)) << "the clip ends on its last frame exactly";
    EXPECT_FALSE(anim->isPlaying());
    Frame(0.2);
    EXPECT_EQ(popup->localScale(), Vec3(1, 1, 1));

    // Play restarts from the beginning, also in the middle of a play.
    anim->Play("open");
    Frame(0.25);
    anim->Play("open");
    EXPECT_EQ(popup->localScale(), Vec3(0, 0, 1));
}

// A track's target is looked up by its path once and kept; whenever the object it kept is no
// longer what the path names (removed, renamed, moved away) the path is looked up again.
TEST_F(UiAnimationTest, ATrackMovesWhatItsPathNamesNowAfterTheTreeChanges) {
    GameObject* popup = Build(kPopUp)->FindChild("popup");
    auto* anim = popup->GetComponent<Animation>();
    GameObject* badge = popup->FindChild("badge");
    anim->Play("open");
    Frame(0.3);
    EXPECT_TRUE(badge->activeSelf());

    // The badge goes; a new one takes its name: the next play shows the new one.
    world.Destroy(badge);
    Frame(0.01);
    GameObject* second = world.CreateObject("badge", popup);
    second->SetActive(false);
    anim->Play("open");
    Frame(0.3);
    EXPECT_TRUE(second->activeSelf()) << "the removed badge's replacement";

    // Renamed away, it is no longer the track's target; an object moved in under the name is.
    second->SetName("old badge");
    GameObject* third = world.CreateObject("other", nullptr);
    third->SetActive(false);
    third->SetParent(popup);
    third->SetName("badge");
    second->SetActive(false);
    anim->Play("open");
    Frame(0.3);
    EXPECT_FALSE(second->activeSelf()) << "renamed: not the badge any more";
    EXPECT_TRUE(third->activeSelf()) << "moved in under the name";
}

TEST_F(UiAnimationTest, LoopingClipWrapsAndUnknownNamesOnlyLog) {
    GameObject* popup = Build(kPopUp)->FindChild("popup");
    auto* anim = popup->GetComponent<Animation>();
    anim->Play("pulse");
    Frame(0.25);
    Frame(0.25);
    Frame(0.25);
    Frame(0.3);  // 1.05 s: 0.05 into the second round
    EXPECT_TRUE(anim->IsPlaying("pulse"));
    EXPECT_NEAR(popup->localPosition().x, 0.5f, 1e-3);
    EXPECT_NEAR(popup->localPosition().y, 1.0f, 1e-3);

    Log::StartCapture();
    anim->Play("explode");
    EXPECT_TRUE(Log::CapturedContains("explode"));
    Log::StopCapture();
    EXPECT_TRUE(anim->IsPlaying("pulse")) << "an unknown clip leaves the playing one alone";
}

TEST_F(UiAnimationTest, PlayAutomaticallyStartsAtTheFirstFrameAndBadClipsAreDataErrors) {
    GameObject* o = Build(R"({"name": "spinner", "components": [{"type": "Animation", "playAutomatically": "in",
        "clips": [{"name": "in", "length": 1, "tracks": [{"property": "scale", "keys": [[0, 2, 4], [1, 2, 4]]}]}]}]})");
    Frame(1.0 / 60);
    EXPECT_EQ(o->localScale(), Vec3(2, 4, 1));

    const char* bad[] = {
        R"({"name": "a", "components": [{"type": "Animation", "clips": [{"name": "x", "tracks": [{"property": "rotation", "keys": [[0, 1]]}]}]}]})",
        R"({"name": "b", "components": [{"type": "Animation", "clips": [{"name": "x", "tracks": [{"property": "scale", "keys": [[1, 1], [0, 2]]}]}]}]})",
        R"({"name": "c", "components": [{"type": "Animation", "clips": [{"name": "x", "tracks": [{"property": "alpha", "keys": [[0]]}]}]}]})",
        R"({"name": "d", "components": [{"type": "Animation", "clips": [{"length": 1}]}]})",
    };
    for (const char* json : bad) EXPECT_THROW(Build(json), DataError) << json;
}

}  // namespace
}  // namespace ct
