/*
 * Feeds markup to the rich text parser from tables and compares the runs or colours that come out.
 * A recognised, properly closed tag disappears from the text and sets the colour or weight of its
 * runs, while an unknown, malformed or unclosed one stays in the text as written. PlainText() is
 * held to the same idea, dropping the tags and keeping the rest.
 */
#include "platform/text/RichText.h"

#include <gtest/gtest.h>

namespace ct {

namespace {
// Alpha is left at its default, and the run test compares alpha too, so that default has to match
// what the parser gives a colour without one.
constexpr Color kRed{1, 0, 0}, kBlue{0, 0, 1};
// The braces fill text, color, hasColor and bold in that order. A plain run's colour is never
// compared, because hasColor is false.
RichTextRun Plain(std::string t) { return {std::move(t), {}, false, false}; }
RichTextRun Colored(std::string t, Color c) { return {std::move(t), c, true, false}; }
RichTextRun Bold(std::string t) { return {std::move(t), {}, false, true}; }
}  // namespace

struct RichTextCase {
    const char* markup;
    std::vector<RichTextRun> runs;
};

TEST(RichTextTest, ParsesTagsAndKeepsEverythingElseAsText) {
    // Colours nest: in the row with a, b, c and d, closing blue brings red back for "c", and
    // closing red leaves "d" plain. Eight hex digits carry alpha last, so 80 is 128 / 255.
    const RichTextCase cases[] = {
        {"", {}},
        {"plain", {Plain("plain")}},
        {"<color=red>0</color>/25", {Colored("0", kRed), Plain("/25")}},
        {"<color=#0000ff>a</color>", {Colored("a", kBlue)}},
        {"<COLOR=\"Red\">a</color>", {Colored("a", kRed)}},
        {"<color=#ff000080>a</color>", {Colored("a", {1, 0, 0, 128 / 255.0f})}},
        {"<color=red>a<color=blue>b</color>c</color>d",
         {Colored("a", kRed), Colored("b", kBlue), Colored("c", kRed), Plain("d")}},
        {"x<b>y</b>", {Plain("x"), Bold("y")}},
        {"<color=red>é ü 🚗</color>", {Colored("é ü 🚗", kRed)}},
        // Not ours, or broken: shown as written.
        {"<i>x</i>", {Plain("<i>x</i>")}},
        {"<color=nocolor>x</color>", {Plain("<color=nocolor>x</color>")}},
        {"<color=#12345>x</color>", {Plain("<color=#12345>x</color>")}},
        {"<color=red>never closed", {Plain("<color=red>never closed")}},
        {"stray </color> close", {Plain("stray </color> close")}},
        {"1 < 2 > 0", {Plain("1 < 2 > 0")}},
        {"<color=red>a</b></color>", {Colored("a</b>", kRed)}},
        {"<<color=red>a</color>", {Plain("<"), Colored("a", kRed)}},
        {"<color=red", {Plain("<color=red")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markup);
        auto runs = ParseRichText(c.markup);
        // Has to stop the test on a mismatch, since the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(runs.size(), c.runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text);
            EXPECT_EQ(runs[i].hasColor, c.runs[i].hasColor);
            EXPECT_EQ(runs[i].bold, c.runs[i].bold);
            if (c.runs[i].hasColor) {
                // The tolerance of 0.001 is below one 8-bit step, 1 / 255 or about 0.0039, so a
                // channel that is off by one still fails.
                EXPECT_NEAR(runs[i].color.r, c.runs[i].color.r, 1e-3f);
                EXPECT_NEAR(runs[i].color.g, c.runs[i].color.g, 1e-3f);
                EXPECT_NEAR(runs[i].color.b, c.runs[i].color.b, 1e-3f);
                EXPECT_NEAR(runs[i].color.a, c.runs[i].color.a, 1e-3f);
            }
        }
    }
}

// In the short form one digit fills a channel, so #f00 is full red. In #0000ff40 the last pair is
// alpha: hex 40 is 64, giving 64 / 255 or about 0.25.
TEST(RichTextTest, ColourNamesAndHexForms) {
    struct Case {
        const char* value;
        Color color;
    } const cases[] = {
        {"white", {1, 1, 1}}, {"black", {0, 0, 0}}, {"yellow", {1, 1, 0}},
        {"orange", {1, 165 / 255.0f, 0}}, {"grey", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f}},
        {"gray", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f}}, {"lime", {0, 1, 0}},
        {"green", {0, 128 / 255.0f, 0}}, {"navy", {0, 0, 128 / 255.0f}}, {"aqua", {0, 1, 1}},
        {"#f00", {1, 0, 0}}, {"#00FF00", {0, 1, 0}}, {"#0000ff40", {0, 0, 1, 64 / 255.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        auto parsed = ParseRichTextColor(c.value);
        // Ends the test before an empty optional would be dereferenced below.
        ASSERT_TRUE(parsed.has_value());
        EXPECT_NEAR(parsed->r, c.color.r, 1e-3f);
        EXPECT_NEAR(parsed->g, c.color.g, 1e-3f);
        EXPECT_NEAR(parsed->b, c.color.b, 1e-3f);
        EXPECT_NEAR(parsed->a, c.color.a, 1e-3f);
    }
    // The whole value has to match: "reddish" is not taken as red, and a lone opening quote is not
    // stripped.
    for (const char* bad : {"", "#", "#ggg", "#12", "reddish", "\"red"}) EXPECT_FALSE(ParseRichTextColor(bad)) << bad;
    // Only checks that these names are known, not which colour they give.
    for (const char* name : {"red", "blue", "cyan", "magenta", "purple", "brown", "silver", "maroon", "olive",
                             "teal", "fuchsia"})
        EXPECT_TRUE(ParseRichTextColor(name)) << name;
}

TEST(RichTextTest, PlainTextDropsOnlyTheTags) {
    EXPECT_EQ(PlainText("<color=red>3</color>/25"), "3/25");
    EXPECT_EQ(PlainText("<size=4>x"), "<size=4>x");
}

}  // namespace ct
