/*
 * Checks text measuring without a renderer, then drawing by reading back the pixels of a headless
 * device. The drawing tests make a TextRenderer on the fixture's draw object, draw into a box and
 * look through parts of it with Scan(). The last two tests judge the caches by the counters in
 * Stats(), so they depend on how many different pieces of text were drawn before.
 */
#include "platform/text/TextRenderer.h"

#include <gtest/gtest.h>

#include "support/HeadlessRenderFixture.h"

namespace ct::test {

TEST(TextMeasureTest, SizesGrowWithTextAndWrapping) {
    TextRenderer text(nullptr);  // measuring needs no renderer
    ASSERT_TRUE(text.IsReady());
    Vec2 one = text.MeasureText("8", 32, false);
    Vec2 two = text.MeasureText("88", 32, false);
    EXPECT_GT(one.x, 10);
    EXPECT_NEAR(two.x, 2 * one.x, 2);
    // The height is that of the line and not of the glyph's ink, which is why "a" over "b" can be
    // compared with the height of "8" further down.
    EXPECT_EQ(one.y, float(text.LineHeight(32, false)));
    // Tags take no room.
    EXPECT_EQ(text.MeasureText("<color=red>88</color>", 32, false), two);
    EXPECT_GT(text.MeasureText("88", 32, true).x, two.x);
    // Explicit and automatic line breaks.
    EXPECT_EQ(text.MeasureText("a\nb", 32, false).y, 2 * one.y);
    Vec2 wrapped = text.MeasureText("one two three four", 32, false, 120);
    EXPECT_LE(wrapped.x, 120);
    EXPECT_GE(wrapped.y, 2 * one.y);
    // A word longer than the line is cut rather than overflowing.
    EXPECT_LE(text.MeasureText("WWWWWWWWWWWW", 32, false, 100).x, 100);
    // Only the width is fixed for empty text; its height is left open.
    EXPECT_EQ(text.MeasureText("", 32, false).x, 0);
}

class TextDrawTest : public HeadlessRenderFixture {
protected:
    // Finds the strongest red and white pixels within a rectangle.
    struct Found {
        bool red = false, white = false;
        // Starting values that the first lit pixel replaces. A maxX still at -1 therefore means
        // that nothing was lit, which the alignment test uses.
        float minX = 1e9f, maxX = -1;
    };
    // Goes through whole pixels with y growing downwards; the right and bottom edges are excluded,
    // so a box at y 100 with height 40 covers rows 100 to 139.
    Found Scan(Rect r) {
        Found f;
        for (int y = int(r.y); y < int(r.Bottom()); y += 1)
            for (int x = int(r.x); x < int(r.Right()); x += 1) {
                Color c = Pixel(float(x), float(y));
                if (c.r > 0.8f && c.g < 0.2f && c.b < 0.2f) f.red = true;
                if (c.r > 0.8f && c.g > 0.8f && c.b > 0.8f) f.white = true;
                // Lower than the two colour tests, so that soft glyph edges count towards the
                // extent: a grey of 0.2 per channel adds up to 0.6 and widens it without being
                // called white.
                if (c.r + c.g + c.b > 0.5f) {
                    f.minX = std::min(f.minX, float(x));
                    f.maxX = std::max(f.maxX, float(x));
                }
            }
        return f;
    }
};

TEST_F(TextDrawTest, ColourTagsColourTheirRunsAndTheRestUsesTheBaseColour) {
    TextRenderer text(draw.get());
    // "0" red, "/25" white, left-aligned in a 300 x 60 box.
    text.DrawText("<color=red>0</color>/25", {0, 0, 300, 60}, 40, kWhite, HAlign::Left, VAlign::Top, false, false);
    // The measured width of "0" is where the colour should change. Leaving 2 pixels free on each
    // side keeps edge pixels of one run out of the other's scan.
    float digit = text.MeasureText("0", 40, false).x;
    Found first = Scan({0, 0, digit - 2, 60});
    Found rest = Scan({digit + 2, 0, 120, 60});
    EXPECT_TRUE(first.red);
    EXPECT_FALSE(first.white);
    EXPECT_TRUE(rest.white);
    EXPECT_FALSE(rest.red);
}

TEST_F(TextDrawTest, AlignmentPlacesTheText) {
    TextRenderer text(draw.get());
    struct Case {
        HAlign align;
        // The limits are loose: centred text only has to stay within 70 pixels of the middle, 270,
        // of the 540 wide box.
        float minX, maxX;
    } const cases[] = {{HAlign::Left, 0, 100}, {HAlign::Center, 200, 340}, {HAlign::Right, 440, 540}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.align));
        // Clears the picture, or the text of the previous alignment would still be found by
        // Scan().
        device.BeginFrame(kBlack);
        text.DrawText("ab", {0, 100, 540, 200}, 40, kWhite, c.align, VAlign::Middle, false, false);
        Found f = Scan({0, 100, 540, 200});
        EXPECT_GE(f.minX, c.minX);
        EXPECT_LE(f.maxX, c.maxX);
        // Middle: nothing near the top or bottom of the box.
        EXPECT_EQ(Scan({0, 100, 540, 40}).maxX, -1);
        EXPECT_EQ(Scan({0, 260, 540, 40}).maxX, -1);
    }
}

TEST_F(TextDrawTest, RedrawingTheSameTextRendersNothingNew) {
    TextRenderer text(draw.get());
    // Three pieces over three frames would be nine renderings without the cache.
    for (int frame = 0; frame < 3; ++frame) {
        device.BeginFrame(kBlack);
        text.DrawText("<color=red>3</color>/25", {0, 0, 200, 50}, 30, kWhite, HAlign::Left, VAlign::Top, false, false);
        text.DrawText("Level 7", {0, 60, 200, 50}, 30, kWhite, HAlign::Left, VAlign::Top, false, true);
        device.EndFrame();
    }
    EXPECT_EQ(text.Stats().piecesRendered, 3);  // "3", "/25", "Level 7"
    // The same piece in another colour reuses its texture (pieces are tinted, not re-rendered).
    text.DrawText("<color=blue>3</color>", {0, 0, 200, 50}, 30, kWhite, HAlign::Left, VAlign::Top, false, false);
    EXPECT_EQ(text.Stats().piecesRendered, 3);
}

TEST_F(TextDrawTest, TheCacheStaysBoundedWhenTextsKeepChanging) {
    TextRenderer text(draw.get());
    // Each number is a text not drawn before, so the loop goes 100 past the piece limit and forces
    // evictions while earlier draws may still be waiting.
    for (int i = 0; i < int(TextRenderer::kPieceCacheSize) + 100; ++i)
        text.DrawText(std::to_string(i), {0, 0, 200, 50}, 20, kWhite, HAlign::Left, VAlign::Top, false, false);
    device.EndFrame();  // the evicted textures were flushed before they were freed
    EXPECT_LE(text.Stats().pieces, TextRenderer::kPieceCacheSize);
    EXPECT_LE(text.Stats().layouts, TextRenderer::kLayoutCacheSize);
}

}  // namespace ct::test
