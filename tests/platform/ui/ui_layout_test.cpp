// Rect transforms: where anchors, pivot, anchored position, size and the scale of the element
// and its parents put a UI element on the canvas and on screen.
#include <gtest/gtest.h>

#include "platform/scene/DataError.h"
#include "platform/ui/RectTransform.h"
#include "support/UiTestScene.h"

namespace ct {
namespace {

// One row of the layout table: the fields to set on an element and the rectangle they should give.
// Anchors are fractions of the parent's rectangle and the pivot is a fraction of the element's
// own.
struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vec3 scale;
    Vec3 parentScale;  // the parent: a 400 x 400 box in the canvas centre
    // When false the element hangs directly under the canvas, and the box, though still created,
    // has no part in the result.
    bool underParent;
    Rect expected;     // canvas units, origin bottom-left
};

class UiLayoutTest : public test::UiSceneFixture {};

// The canvas is 720 x 1280 units. In the first row the centre (360, 640) moved by (10, 20) is
// (370, 660); taking off half of 100 x 50 gives the corner (320, 635). With stretched anchors
// sizeDelta is added to the parent's size, so -20 makes the width 700.
TEST_F(UiLayoutTest, RectanglesFollowAnchorsPivotAndScale) {
    const LayoutCase cases[] = {
        {"point anchors in the centre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 20}, {100, 50}, {1, 1, 1}, {1, 1, 1}, false,
         {320, 635, 100, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {1, 1, 1}, {1, 1, 1}, false,
         {10, 20, 700, 1240}},
        {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {30, -40}, {200, 100}, {1, 1, 1}, {1, 1, 1}, false,
         {30, 1140, 200, 100}},
        {"top stretch grows downwards", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 600}, {1, 1, 1}, {1, 1, 1}, false,
         {0, 680, 720, 600}},
        {"scale 2 about a bottom-right pivot", {.5f, .5f}, {.5f, .5f}, {1, 0}, {0, 0}, {100, 100}, {2, 2, 1}, {1, 1, 1},
         false, {160, 640, 200, 200}},
        {"stretched child of a half-scale parent", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {1, 1, 1}, {.5f, .5f, 1},
         true, {260, 540, 200, 200}},
        {"corner child of a half-scale parent", {1, 1}, {1, 1}, {.5f, .5f}, {-50, -50}, {100, 100}, {1, 1, 1},
         {.5f, .5f, 1}, true, {410, 690, 50, 50}},
    };
    GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = world.CreateObject("box", canvas);
        auto* prt = parent->AddComponent<RectTransform>();
        // Only the size is set; the box is centred by the defaults of RectTransform.
        prt->sizeDelta = {400, 400};
        // A parent's scale shrinks offsets as well as sizes. In the last row the box's corner is
        // at (460, 740), the offset of -50 counts as -25, and the 50 unit element around (435,
        // 715) starts at (410, 690).
        parent->SetLocalScale(c.parentScale);
        GameObject* o = world.CreateObject("element", c.underParent ? parent : canvas);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.anchoredPosition;
        rt->sizeDelta = c.sizeDelta;
        o->SetLocalScale(c.scale);
        Rect r = rt->CanvasRect();
        EXPECT_NEAR(r.x, c.expected.x, 1e-3);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3);
        EXPECT_NEAR(r.w, c.expected.w, 1e-3);
        EXPECT_NEAR(r.h, c.expected.h, 1e-3);
        // The element may be a child of the box, so both are marked before ProcessRemovals() runs;
        // the second call relies on the pointer still being valid. Clearing up here gives each row
        // a canvas without leftovers.
        world.Destroy(parent);
        world.Destroy(o);
        world.ProcessRemovals();
    }
}

TEST_F(UiLayoutTest, ScreenRectIsTheCanvasRectScaledToTheImageWithYDown) {
    GameObject* canvas = Build(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Top_Panel", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
          "pivot": [0.5, 1], "sizeDelta": [0, 160]}],
         "children": [{"name": "penaltybox", "components": [{"type": "RectTransform", "anchorMin": [1, 0.5],
           "anchorMax": [1, 0.5], "pivot": [1, 0.5], "anchoredPosition": [-20, 0], "sizeDelta": [200, 80]}]}]}]})");
    GameObject* box = canvas->FindChild("Top_Panel/penaltybox");
    ASSERT_NE(box, nullptr);
    // The image is 540 pixels wide for 720 canvas units, which makes 0.75.
    EXPECT_FLOAT_EQ(Canvas::Scale(), 0.75f);
    // Canvas: x 500..700, y 1160..1240 (the panel is 1120..1280, the box centred in it).
    Rect s = RectTransform::Of(*box)->ScreenRect();
    // y is measured from the top: the box's upper edge at 1240 is 40 units below 1280, so 30
    // pixels.
    EXPECT_NEAR(s.x, 375, 1e-3);
    EXPECT_NEAR(s.y, 30, 1e-3);
    EXPECT_NEAR(s.w, 150, 1e-3);
    EXPECT_NEAR(s.h, 60, 1e-3);
    // size() stays in canvas units, whatever the size of the image.
    EXPECT_EQ(RectTransform::Of(*box)->size(), Vec2(200, 80));
    auto centre = UiSystem::ScreenCenterOf(*box);
    ASSERT_TRUE(centre.has_value());
    EXPECT_NEAR(centre->x, 450, 1e-3);
    EXPECT_NEAR(centre->y, 60, 1e-3);

    // A bigger window scales everything with it.
    Canvas::SetGameSize({1080, 1920});
    EXPECT_NEAR(RectTransform::Of(*box)->ScreenRect().x, 750, 1e-3);
    // The point goes to (184.5, 1236) on screen and back. Both values are exact in a float, so no
    // tolerance is needed.
    EXPECT_EQ(Canvas::ScreenToCanvas(Canvas::CanvasToScreen({123, 456})), Vec2(123, 456));
}

// "Centre" is not an accepted alignment, and the error has to come while the scene is built, not
// later when the text is drawn.
TEST_F(UiLayoutTest, AuthoredFieldsAreCheckedWhenRead) {
    EXPECT_THROW(Build(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "t", "components": [{"type": "RectTransform"}, {"type": "Text", "alignment": "Centre"}]}]})"),
                 DataError);
}

}  // namespace
}  // namespace ct
