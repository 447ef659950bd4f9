// Drawing the UI headless: canvases in sorting order, fill amounts, masks, scale 0, the
// disabled look of a button; and a sample HUD saved as a picture to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/SpriteCache.h"
#include "support/HeadlessRenderFixture.h"
#include "support/UiTestScene.h"

namespace ct {
namespace {

// Joins a World to the headless device, so that a scene given as JSON can be built, drawn and
// checked by its pixels.
class UiDrawTest : public test::HeadlessRenderFixture {
protected:
    // Overriding SetUp() replaces the base version, so it is called by hand first. The UI
    // components are registered before any test calls Build(), which looks up component types by
    // name.
    void SetUp() override {
        HeadlessRenderFixture::SetUp();
        RegisterUiComponents();
    }
    // Builds one root object with its children. Resolve() and Commit() follow once the whole tree
    // exists, and the test draws only after both.
    GameObject* Build(const std::string& json) {
        SceneBuilder b(world, "ui_draw_test.json");
        GameObject* root = b.Build(Json::parse(json), "objects[0]");
        b.Resolve();
        b.Commit();
        return root;
    }
    World world;
};

// 540 x 960 pixels: 0.75 per canvas unit.
const char* kScene = R"([
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "bar", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "sizeDelta": [400, 200]}, {"type": "Image", "color": [1, 0, 0, 1], "fillAmount": 0.5}]},
    {"name": "viewport", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"},
       {"type": "Mask", "showMaskGraphic": false}],
     "children": [{"name": "wide", "components": [{"type": "RectTransform", "sizeDelta": [600, 100]},
       {"type": "Image", "color": [0, 1, 0, 1]}]}]},
    {"name": "gone", "scale": [0, 0, 1], "components": [{"type": "RectTransform", "anchoredPosition": [0, -300],
       "sizeDelta": [200, 200]}, {"type": "Image", "color": [1, 0, 0, 1]}]},
    {"name": "locked", "components": [{"type": "RectTransform", "anchoredPosition": [0, 500], "sizeDelta": [200, 80]},
       {"type": "Image"}, {"type": "Button", "interactable": false}]}]},
  {"name": "Backdrop", "components": [{"type": "Canvas", "sortingOrder": -1}], "children": [
    {"name": "fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       {"type": "Image", "color": [0, 0, 1, 1]}]}]}
])";

TEST_F(UiDrawTest, CanvasesDrawInSortingOrderWithFillsMasksAndTints) {
    // Each array element becomes a root of its own and is turned back into text because Build()
    // takes a string.
    for (const Json& node : Json::parse(kScene)) Build(node.dump());
    UiSystem::Draw(world, *draw);
    // A clip left behind would go on cutting off whatever is drawn next.
    EXPECT_EQ(draw->ClipDepth(), 0) << "every mask's clip is popped";
    device.EndFrame();

    // The bar is 400 x 200 units in the bottom-left corner, so 300 x 150 pixels from y 810 down to
    // 960. Half filled, it ends at x 150, between the two points tested.
    EXPECT_PIXEL(75, 900, test::kRed);    // the bar's left half
    EXPECT_PIXEL(225, 900, test::kBlue);  // its right half is not filled: the backdrop shows
    // The mask is 200 units wide and high, 150 pixels around the centre (270, 480): x 195 to 345,
    // y 405 to 555.
    EXPECT_PIXEL(270, 480, test::kGreen); // inside the mask
    // Unclipped, the 600 unit child would reach from x 45 to 495 and turn this point green.
    EXPECT_PIXEL(380, 480, test::kBlue);  // the wide child outside the mask (from x 345)
    // The child is 75 pixels high and starts at y 442.5, so at y 430 only the mask's own white
    // image could cover the backdrop.
    EXPECT_PIXEL(240, 430, test::kBlue);  // the mask's own graphic is hidden
    // The anchored position is 300 units below the centre, which is 225 pixels: 480 + 225 = 705.
    EXPECT_PIXEL(270, 705, test::kBlue);  // scale 0 draws nothing
    // A switched-off button: white tinted by the disabled colour (0.78 grey, half alpha) over blue.
    Color locked = Pixel(270, 105);
    // Red comes from the button alone: 0.78 x 0.5 = 0.39. Blue adds the other half of the
    // backdrop: 0.39 + 0.5 = 0.89.
    EXPECT_NEAR(locked.r, 0.39f, 0.05f);
    EXPECT_NEAR(locked.b, 0.89f, 0.05f);
}

// Mainly produces a picture for a person to look at; the only pixels checked are those of the
// progress bar. The name in the temporary directory is fixed, so each run replaces the last
// picture.
TEST_F(UiDrawTest, SampleHudPicture) {
    Build(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Top_Panel", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
         "pivot": [0.5, 1], "sizeDelta": [0, 140]}, {"type": "Image", "sprite": "sprites/ui/top_bar.svg"}],
       "children": [
        {"name": "progress_bar", "components": [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5],
           "pivot": [0, 0.5], "anchoredPosition": [30, 10], "sizeDelta": [300, 36]},
           {"type": "Image", "sprite": "sprites/ui/progress_back.svg"}],
         "children": [
          {"name": "blue_bar", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
             "sizeDelta": [0, 0]}, {"type": "Image", "sprite": "sprites/ui/progress_fill.svg", "fillAmount": 0.6}]},
          {"name": "cars_pass", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
             "sizeDelta": [0, 0]}, {"type": "Text", "text": "9", "fontSize": 26, "bold": true}]}]},
        {"name": "penaltybox", "components": [{"type": "RectTransform", "anchorMin": [1, 0.5], "anchorMax": [1, 0.5],
           "pivot": [1, 0.5], "anchoredPosition": [-30, 10], "sizeDelta": [220, 70]}],
         "children": [{"name": "penalty", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
           "anchorMax": [1, 1], "sizeDelta": [0, 0]},
           {"type": "Text", "text": "<color=red>0</color>/25", "fontSize": 44, "bold": true, "alignment": "MiddleRight"}]}]}]},
      {"name": "next", "components": [{"type": "RectTransform", "anchoredPosition": [0, -400], "sizeDelta": [320, 110]},
         {"type": "Image", "sprite": "sprites/ui/button_green.svg"}, {"type": "Button"}],
       "children": [{"name": "label", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
         "sizeDelta": [0, 0]}, {"type": "Text", "text": "NEXT LEVEL", "fontSize": 40, "bold": true}]}]}]})");
    // Starts a fresh frame on a muted green, which shows wherever the HUD has no element.
    device.BeginFrame({0.35f, 0.55f, 0.35f, 1});
    UiSystem::Draw(world, *draw);
    device.EndFrame();
    auto file = std::filesystem::temp_directory_path() / "crosstown_ui_sample.png";
    ASSERT_TRUE(device.SaveScreenshot(file.string()));
    std::cout << "sample HUD: " << file.string() << "\n";

    // The bar's blue fill covers the first 60 %: x 22.5 .. 22.5 + 0.6 * 225.
    Color filled = Pixel(22.5f + 0.5f * 135, 45), unfilled = Pixel(22.5f + 0.8f * 225, 45);
    // The bar begins at 30 units, or 22.5 pixels, and is 225 pixels wide, so the fill ends at
    // 157.5. The samples lie at x 90 and 202.5. Row 45 is the bar's middle: half of the 105 pixel
    // panel, less the 7.5 pixels it is raised.
    EXPECT_GT(filled.b, filled.r + 0.3f);
    // The two samples are compared with each other, so the sprites' exact colours may change
    // without breaking the test.
    EXPECT_LT(unfilled.b, filled.b);
}

}  // namespace
}  // namespace ct
