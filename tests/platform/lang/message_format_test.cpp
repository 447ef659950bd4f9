// Placeholders, numbers in each language's style, and plural rules as catalogues write them.
#include "platform/lang/MessageFormat.h"

#include <gtest/gtest.h>

#include "platform/lang/PluralRule.h"

namespace ct {
namespace {

TEST(MessageFormatTest, NumbersAreGroupedAsEachLanguageWritesThem) {
    // The second value is how many digits must stand before the last group of three for any
    // separator to appear. Spanish asks for two: 1500 has only "1" there and stays "1500", 15000
    // has "15" and is split, and 1500000 has "1500", so it gets both separators. The French
    // separator takes several bytes in UTF-8, so a separator cannot be a single char.
    const NumberStyle english, german{".", 1}, spanish{".", 2}, french{"\u202f", 1};
    const struct {
        // The table reaches down to the lowest long long, whose positive counterpart does not fit
        // the type, so formatting cannot simply negate n. It is written as a subtraction because
        // its digits alone are too large for a long long literal.
        long long n;
        const NumberStyle& style;
        const char* expected;
    } cases[] = {
        {0, english, "0"},
        {999, english, "999"},
        {1500, english, "1,500"},
        {1234567, english, "1,234,567"},
        {-25000, english, "-25,000"},
        {1500, german, "1.500"},
        {1500, spanish, "1500"},
        {15000, spanish, "15.000"},
        {1500000, spanish, "1.500.000"},
        {1500, french, "1\u202f500"},
        {-9223372036854775807LL - 1, english, "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.n, c.style), c.expected) << c.n;
}

TEST(MessageFormatTest, PlaceholdersTakeTheirArgumentsInAnyOrder) {
    const NumberStyle german{".", 1};
    const std::vector<TextArg> args{5000LL, 60LL};
    // The number in the braces picks the argument, so a translation may reorder them freely.
    // Integers go through the number style, while a string argument is inserted unchanged.
    EXPECT_EQ(FormatMessage("{0} Münzen für {1} Diamanten", args, german), "5.000 Münzen für 60 Diamanten");
    EXPECT_EQ(FormatMessage("{1} diamonds buy {0} coins", args, german), "60 diamonds buy 5.000 coins");
    EXPECT_EQ(FormatMessage("Time {0}", std::vector<TextArg>{std::string("01:23")}, german), "Time 01:23");
    // What is not a placeholder, or has no argument, stays as written.
    EXPECT_EQ(FormatMessage("{2} {x} {} {0", args, german), "{2} {x} {} {0");
    EXPECT_EQ(FormatMessage("<color=red>{0}</color>/{1}", args, german), "<color=red>5.000</color>/60");

    // Indices come back in text order with repeats kept, not sorted or reduced to a set.
    EXPECT_EQ(PlaceholdersIn("{1} and {0}, {1} again"), (std::vector<int>{1, 0, 1}));
    EXPECT_TRUE(PlaceholdersIn("{x} {} 100%").empty());
}

TEST(PluralRuleTest, RulesPickTheFormForEachCount) {
    const struct {
        const char* header;
        std::vector<std::pair<long long, int>> countToForm;
    } rules[] = {
        {"nplurals=2; plural=(n != 1);", {{0, 1}, {1, 0}, {2, 1}, {21, 1}}},
        {"nplurals=2; plural=(n > 1);", {{0, 0}, {1, 0}, {2, 1}, {100, 1}}},
        {"nplurals=1; plural=0;", {{0, 0}, {1, 0}, {7, 0}}},
        // Polish: one, few (2-4 but not 12-14), many.
        {"nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
         {{1, 0}, {2, 1}, {4, 1}, {5, 2}, {12, 2}, {22, 1}, {25, 2}, {104, 1}}},
        // An expression that answers past the last form falls back to the first.
        {"nplurals=2; plural=n;", {{1, 1}, {5, 0}}},
    };
    for (const auto& r : rules) {
        SCOPED_TRACE(r.header);
        std::string why;
        std::optional<PluralRule> rule = PluralRule::Parse(r.header, &why);
        ASSERT_TRUE(rule) << why;
        // In the Polish rule 22 ends in 2 and 22 >= 20, giving form 1, while 12 is neither below
        // 10 nor at least 20, giving form 2.
        for (auto [n, form] : r.countToForm) EXPECT_EQ(rule->FormFor(n), form) << "n = " << n;
    }
}

TEST(PluralRuleTest, MalformedRulesAreRefusedWithAReason) {
    // Columns count from 1 at the start of the expression, not of the header: in "(n ! 1)" the '!'
    // is the fourth character.
    const struct {
        const char* header;
        const char* reason;
    } cases[] = {
        {"plural=(n != 1);", "expected \"nplurals=N; plural=EXPRESSION;\""},
        {"nplurals=two; plural=(n != 1);", "nplurals: expected a number from 1 to 99"},
        {"nplurals=2; plural=(n != 1;", "plural: expected ')' at column 8"},
        {"nplurals=2; plural=(n ! 1);", "plural: expected ')' at column 4"},
        {"nplurals=2; plural=n ? 1;", "plural: expected ':' at column 6"},
        {"nplurals=2; plural=(n != 1) x;", "plural: unexpected text after the expression"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(PluralRule::Parse(c.header, &why)) << c.header;
        EXPECT_EQ(why, c.reason) << c.header;
    }
    // The parentheses balance, so depth alone is the ground for refusing this one.
    std::string deep = "nplurals=2; plural=" + std::string(500, '(') + "n" + std::string(500, ')') + ";";
    std::string why;
    EXPECT_FALSE(PluralRule::Parse(deep, &why));
    EXPECT_NE(why.find("nested too deeply"), std::string::npos) << why;
}

}  // namespace
}  // namespace ct
