// The UI's pointer routing: hit testing through masks and scroll views, clicks through Input
// running authored calls, scroll dragging and the wheel, toggles and their groups.
#include <gtest/gtest.h>

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIControls.h"
#include "support/UiTestScene.h"

namespace ct {
namespace {

// What an authored button or toggle calls in these tests.
struct ScoreBoard : Component {
    int points = 0;
    int calls = 0;
    std::vector<bool> switches;
    void AddPoints(int n) { points += n; ++calls; }
    void Switched(bool on) { switches.push_back(on); }
};

void RegisterScoreBoard() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance()
        .Add<ScoreBoard>("ScoreBoard")
        .Method("AddPoints", &ScoreBoard::AddPoints)
        .Method("Switched", &ScoreBoard::Switched);
}

// Canvas y runs 0..1280 upwards. The scroll view's viewport spans y 740..940 (x 160..560); its
// content is 600 tall, hung from the viewport's top. "top_item" shows at first (y 860..920);
// "item" sits 300 below the content's top (y 540..640), out of view until scrolled.
// "under" and the switched-off "blocker" share y 190..490; "hidden" has scale 0.
const char* kScene = R"({"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "ScoreBoard"}], "children": [
  {"name": "scroll", "components": [
     {"type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [400, 200]},
     {"type": "Image", "color": [0.2, 0.2, 0.2, 1]}, {"type": "Mask"},
     {"type": "ScrollRect", "content": "Canvas/scroll/content", "scrollSensitivity": 60}],
   "children": [{"name": "content", "components": [
       {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 600]}],
     "children": [
       {"name": "top_item", "components": [
          {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
           "anchoredPosition": [0, -20], "sizeDelta": [200, 60]},
          {"type": "Image"},
          {"type": "Button", "onClick": [{"target": "/Canvas", "component": "ScoreBoard", "method": "AddPoints", "argument": 1}]}]},
       {"name": "item", "components": [
          {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
           "anchoredPosition": [0, -300], "sizeDelta": [200, 100]},
          {"type": "Image"}, {"type": "Button"}]}]}]},
  {"name": "under", "components": [
     {"type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [300, 300]}, {"type": "Image"},
     {"type": "Button", "onClick": [{"target": "/Canvas", "component": "ScoreBoard", "method": "AddPoints", "argument": 100}]}]},
  {"name": "blocker", "components": [
     {"type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [300, 300]}, {"type": "Image"},
     {"type": "Button", "interactable": false,
      "onClick": [{"target": "/Canvas", "component": "ScoreBoard", "method": "AddPoints", "argument": 1000}]}]},
  {"name": "hidden", "scale": [0, 0, 1], "components": [
     {"type": "RectTransform", "anchoredPosition": [0, -550], "sizeDelta": [100, 100]}, {"type": "Image"}, {"type": "Button"}]},
  {"name": "ok", "components": [
     {"type": "RectTransform", "anchoredPosition": [0, 500], "sizeDelta": [200, 80]}, {"type": "Image"},
     {"type": "Button", "onClick": [{"target": "/Canvas", "component": "ScoreBoard", "method": "AddPoints", "argument": 7}]}],
   "children": [{"name": "label", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
      "sizeDelta": [0, 0]}, {"type": "Text", "text": "OK"}]}]}
]})";

class UiPointerTest : public test::UiSceneFixture {
protected:
    void SetUp() override {
        UiSceneFixture::SetUp();
        RegisterScoreBoard();
        canvas = Build(kScene);
        board = canvas->GetComponent<ScoreBoard>();
        scroll = canvas->FindChild("scroll")->GetComponent<ScrollRect>();
    }
    RectTransform& Content() { return *RectTransform::Of(*canvas->FindChild("scroll/content")); }

    GameObject* canvas = nullptr;
    ScoreBoard* board = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(UiPointerTest, HitTestRespectsMasksScrollingInteractableAndScale) {
    struct Case {
        const char* what;
        float scrolled;  // content moved up by this much first
        Vec2 point;
        const char* hit;
    };
    const Case cases[] = {
        {"a button inside the mask", 0, {360, 890}, "top_item"},
        {"the viewport itself between items", 0, {200, 800}, "scroll"},
        {"a button outside the mask", 0, {360, 590}, ""},
        {"scrolled into view", 300, {360, 890}, "item"},
        {"scrolled out of view", 300, {360, 1190}, ""},
        {"a switched-off button on top", 0, {360, 340}, "blocker"},
        {"an element of scale 0", 0, {360, 90}, ""},
        {"a text that is no raycast target lets its button take it", 0, {360, 1140}, "ok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Content().anchoredPosition = {0, 0};
        scroll->ScrollBy({0, c.scrolled});
        EXPECT_EQ(HitName(c.point), c.hit);
    }
}

TEST_F(UiPointerTest, ButtonClicksOnReleaseOverItAndRunsItsAuthoredCall) {
    auto* ok = canvas->FindChild("ok")->GetComponent<Button>();
    int listened = 0;
    ok->AddListener([&] { ++listened; });

    Vec2 at = Canvas::CanvasToScreen({360, 1140});
    PointerFrame(true, at);
    EXPECT_TRUE(ok->pressed) << "held down: the pressed look";
    EXPECT_EQ(board->points, 0) << "nothing happens until the release";
    PointerFrame(true, at);
    PointerFrame(false, at);
    EXPECT_FALSE(ok->pressed);
    EXPECT_EQ(board->points, 7) << "the authored call with its int argument";
    EXPECT_EQ(listened, 1);

    // Pressed, then released somewhere else: no click.
    PointerFrame(true, at);
    PointerFrame(true, Canvas::CanvasToScreen({360, 20}));
    EXPECT_FALSE(ok->pressed) << "the look follows the pointer off the button";
    PointerFrame(false, Canvas::CanvasToScreen({360, 20}));
    EXPECT_EQ(board->calls, 1);

    // A tap as scripts inject it: down in one frame, up at the next.
    Input::InjectTap(at);
    PointerFrame(true, at);
    PointerFrame(false, at);
    EXPECT_EQ(board->calls, 2);
}

TEST_F(UiPointerTest, SwitchedOffButtonDoesNothingAndShieldsTheOneBeneath) {
    Tap({360, 340});
    EXPECT_EQ(board->calls, 0);

    // Switched on again it clicks; switched off in the middle of a press it does not.
    auto* blocker = canvas->FindChild("blocker")->GetComponent<Button>();
    blocker->SetInteractable(true);
    Tap({360, 340});
    EXPECT_EQ(board->points, 1000);
    PointerFrame(true, Canvas::CanvasToScreen({360, 340}));
    blocker->SetInteractable(false);
    PointerFrame(false, Canvas::CanvasToScreen({360, 340}));
    EXPECT_EQ(board->points, 1000);
}

TEST_F(UiPointerTest, ScrollViewDragsAndWheelsWithinItsContent) {
    // Drag the viewport 150 pixels up = 200 canvas units.
    Vec2 start = Canvas::CanvasToScreen({200, 800});
    PointerFrame(true, start);
    PointerFrame(true, start + Vec2{0, -75});
    PointerFrame(true, start + Vec2{0, -150});
    PointerFrame(false, start + Vec2{0, -150});
    EXPECT_NEAR(Content().anchoredPosition.y, 200, 1e-3);

    // The wheel: one step down shows later entries.
    PointerFrame(false, start, -1);
    EXPECT_NEAR(Content().anchoredPosition.y, 260, 1e-3);
    // Never past the end (600 of content in a 200 high view) nor before the start.
    PointerFrame(false, start, -10);
    EXPECT_NEAR(Content().anchoredPosition.y, 400, 1e-3);
    PointerFrame(false, start, 20);
    EXPECT_NEAR(Content().anchoredPosition.y, 0, 1e-3);
    EXPECT_NEAR(Content().anchoredPosition.x, 0, 1e-3) << "a vertical view does not move sideways";

    // A swipe that starts on an entry's button scrolls the list and does not click the button.
    Vec2 onButton = Canvas::CanvasToScreen({360, 890});
    PointerFrame(true, onButton);
    PointerFrame(true, onButton + Vec2{0, -60});
    PointerFrame(false, onButton + Vec2{0, -60});
    EXPECT_NEAR(Content().anchoredPosition.y, 80, 1e-3);
    EXPECT_EQ(board->calls, 0);

    // Content that grows (shops add entries by size delta) scrolls further.
    Content().sizeDelta.y = 1000;
    scroll->ScrollBy({0, 10000});
    EXPECT_NEAR(Content().anchoredPosition.y, 800, 1e-3);
}

TEST_F(UiPointerTest, ToggleGroupKeepsExactlyOneOn) {
    GameObject* panel = Build(R"({"name": "Settings", "components": [{"type": "Canvas", "sortingOrder": 1}], "children": [
      {"name": "languages", "components": [{"type": "ToggleGroup"}], "children": [
        {"name": "en", "components": [{"type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [100, 100]},
          {"type": "Image"}, {"type": "Toggle", "isOn": true, "group": "Settings/languages", "graphic": "Settings/languages/en/check"}],
         "children": [{"name": "check"}]},
        {"name": "de", "components": [{"type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [100, 100]},
          {"type": "Image"}, {"type": "Toggle", "group": "Settings/languages", "graphic": "Settings/languages/de/check",
           "onValueChanged": [{"target": "/Canvas", "component": "ScoreBoard", "method": "Switched"}]}],
         "children": [{"name": "check"}]},
        {"name": "fr", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"},
          {"type": "Toggle", "group": "Settings/languages"}]}]}]})");
    world.RunFrame(1.0 / 60);  // Start puts the check marks right
    auto* group = panel->FindChild("languages")->GetComponent<ToggleGroup>();
    auto* en = panel->FindChild("languages/en")->GetComponent<Toggle>();
    auto* de = panel->FindChild("languages/de")->GetComponent<Toggle>();
    ASSERT_EQ(group->Toggles().size(), 3u) << "inactive toggles belong to their group too";
    EXPECT_EQ(group->Toggles()[2]->gameObject().name(), "fr");
    EXPECT_EQ(group->FirstActiveToggle(), en);
    EXPECT_TRUE(panel->FindChild("languages/en/check")->activeSelf());
    EXPECT_FALSE(panel->FindChild("languages/de/check")->activeSelf());

    Tap({360, 440});  // "de", through the pointer: it toggles on release
    EXPECT_TRUE(de->isOn);
    EXPECT_FALSE(en->isOn);
    EXPECT_EQ(group->FirstActiveToggle(), de);
    EXPECT_FALSE(panel->FindChild("languages/en/check")->activeSelf());
    EXPECT_TRUE(panel->FindChild("languages/de/check")->activeSelf());
    EXPECT_EQ(board->switches, std::vector<bool>{true}) << "a call without an argument gets the new state";

    Tap({360, 440});
    EXPECT_TRUE(de->isOn) << "the group keeps one toggle on";
    group->allowSwitchOff = true;
    Tap({360, 440});
    EXPECT_FALSE(de->isOn);
    EXPECT_EQ(group->FirstActiveToggle(), nullptr);
    EXPECT_EQ(board->switches, (std::vector<bool>{true, false}));

    en->SetIsOn(true);
    de->SetIsOn(true);
    EXPECT_FALSE(en->isOn) << "switching one on by code switches the others off";
}

}  // namespace
}  // namespace ct
