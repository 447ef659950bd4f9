// The catalogues at run time: the language in use, English where a translation is missing,
// out of date or wrong, plurals and numbers in each language's rules, and a key that no
// catalogue knows.
#include "platform/lang/Localization.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/lang/PoFile.h"
#include "platform/scene/DataError.h"
#include "support/TempAssets.h"

namespace ct::test {
namespace {

// The template holds the English source. Its msgstr fields are empty, so the text shown comes from
// msgid, while the key used in the code is the msgctxt. Its plural rule picks the second form for
// anything but 1.
const char* kTemplate = R"(msgid ""
msgstr ""
"Language: en\n"
"X-Language-Name: English\n"
"Plural-Forms: nplurals=2; plural=(n != 1);\n"

msgctxt "menu.play"
msgid "PLAY"
msgstr ""

msgctxt "exchange.confirm"
msgid "Buy {0} coins for {1} diamonds?"
msgstr ""

msgctxt "card.needs_stars"
msgid "You need {0} more star"
msgid_plural "You need {0} more stars"
msgstr[0] ""
msgstr[1] ""

msgctxt "pause.title"
msgid "Paused"
msgstr ""

msgctxt "reward.title"
msgid "Shift over!"
msgstr ""
)";

// Besides good entries it has a fuzzy one, "old.key", which the template lacks, and no
// "reward.title". The rule n > 1 puts 0 and 1 in the first form. The problem report quotes line
// numbers from this text, so adding or removing lines here changes what that test must expect.
const char* kFrench = R"(msgid ""
msgstr ""
"Language: fr\n"
"X-Language-Name: Français\n"
"Plural-Forms: nplurals=2; plural=(n > 1);\n"
"X-Number-Group-Separator: U+202F\n"

msgctxt "menu.play"
msgid "PLAY"
msgstr "JOUER"

msgctxt "exchange.confirm"
msgid "Buy {0} coins for {1} diamonds?"
msgstr "Acheter {0} pièces pour {1} diamants ?"

msgctxt "card.needs_stars"
msgid "You need {0} more star"
msgid_plural "You need {0} more stars"
msgstr[0] "Il te manque {0} étoile"
msgstr[1] "Il te manque {0} étoiles"

#, fuzzy
msgctxt "pause.title"
msgid "Paused"
msgstr "En pause"

msgctxt "old.key"
msgid "Gone"
msgstr "Parti"
)";

// A translation with its placeholders wrong, and without "reward.title".
const char* kGerman = R"(msgid ""
msgstr ""
"Language: de\n"
"X-Language-Name: Deutsch\n"
"X-Number-Group-Separator: .\n"

msgctxt "menu.play"
msgid "PLAY"
msgstr "SPIELEN"

msgctxt "exchange.confirm"
msgid "Buy {0} coins for {1} diamonds?"
msgstr "Münzen für {1} Diamanten kaufen?"

msgctxt "card.needs_stars"
msgid "You need {0} more star"
msgid_plural "You need {0} more stars"
msgstr[0] "Dir fehlt {0} Stern {2}"
msgstr[1] "Dir fehlen {0} Sterne"
)";

class LocalizationTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the catalogues are written afresh. The
    // capture starts before that, and a test can read whatever was logged from here on.
    void SetUp() override {
        Log::SetEchoToStderr(false);
        Log::StartCapture();
        assets.Write("lang/crosstown.pot", kTemplate);
        assets.Write("lang/fr.po", kFrench);
        assets.Write("lang/de.po", kGerman);
    }
    void TearDown() override {
        Log::StopCapture();
        Log::SetEchoToStderr(true);
    }
    // Forwards to the shared Localization instance. A text without placeholders needs no
    // arguments.
    std::string T(std::string_view key, std::vector<TextArg> args = {}) {
        return lang().Translate(key, args);
    }
    static Localization& lang() { return Localization::Instance(); }

    TempAssets assets;
};

TEST_F(LocalizationTest, TheLanguageInUseSpeaksAndEnglishStandsInForWhatItLacks) {
    // English comes from the template, the other two from their .po files. German precedes French
    // although it was written last.
    ASSERT_EQ(lang().Languages().size(), 3u);
    EXPECT_EQ(lang().Languages()[0].name, "English") << "the source language comes first";
    EXPECT_EQ(lang().Languages()[1].code, "de");
    EXPECT_EQ(lang().Current().code, "en");
    EXPECT_EQ(T("menu.play"), "PLAY");
    EXPECT_EQ(T("exchange.confirm", {1500LL, 20LL}), "Buy 1,500 coins for 20 diamonds?");

    // Only a change of the number is checked, not its size, so text that remembers the last value
    // can tell that it must be redrawn.
    const unsigned before = Localization::Generation();
    ASSERT_TRUE(lang().UseName("Français"));
    EXPECT_NE(Localization::Generation(), before) << "texts notice the change";
    EXPECT_EQ(T("menu.play"), "JOUER");
    EXPECT_EQ(T("exchange.confirm", {1500LL, 20LL}), "Acheter 1\u202f500 pièces pour 20 diamants ?");
    EXPECT_EQ(T("pause.title"), "Paused") << "a fuzzy translation is out of date: English is shown";
    EXPECT_EQ(T("reward.title"), "Shift over!") << "untranslated in the catalogue: English";
    // Digits are grouped in threes from the right with the separator named in the header, U+202F,
    // a narrow no-break space.
    EXPECT_EQ(lang().Number(1234567), "1\u202f234\u202f567");

    // German drops {0} in one entry and adds {2} in another: both show in English.
    ASSERT_TRUE(lang().UseCode("de"));
    EXPECT_EQ(T("menu.play"), "SPIELEN");
    // The words fall back to English, but the number keeps the German separator: its format
    // follows the language in use, not the language of the text.
    EXPECT_EQ(T("exchange.confirm", {1500LL, 20LL}), "Buy 1.500 coins for 20 diamonds?");
    // For 2 the German plural form would be usable, but the stray {2} in the singular form rules
    // out the whole entry.
    EXPECT_EQ(T("card.needs_stars", {2LL}), "You need 2 more stars");

    EXPECT_FALSE(lang().UseName("Klingon"));
    EXPECT_FALSE(lang().UseCode("tlh"));
    EXPECT_EQ(lang().Current().code, "de") << "an unknown language changes nothing";
}

TEST_F(LocalizationTest, PluralsFollowEachLanguagesRule) {
    EXPECT_EQ(T("card.needs_stars", {1LL}), "You need 1 more star");
    // English applies n != 1: for 0 that is true, which gives index 1, the plural form.
    EXPECT_EQ(T("card.needs_stars", {0LL}), "You need 0 more stars");
    lang().UseCode("fr");
    // French applies n > 1: 0 and 1 both give index 0, the singular form, while 12 gives index 1.
    EXPECT_EQ(T("card.needs_stars", {0LL}), "Il te manque 0 étoile") << "French counts 0 as one";
    EXPECT_EQ(T("card.needs_stars", {1LL}), "Il te manque 1 étoile");
    EXPECT_EQ(T("card.needs_stars", {12LL}), "Il te manque 12 étoiles");
}

TEST_F(LocalizationTest, EveryFlawOfATranslationIsReported) {
    lang().Load();
    std::vector<std::string> problems = lang().Problems();
    // Sorted so that the test does not depend on the order in which the flaws are found.
    std::sort(problems.begin(), problems.end());
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "assets/lang/de.po: line 12: \"exchange.confirm\": {0} is missing",
                            "assets/lang/de.po: line 16: \"card.needs_stars\": {2} is not in the source text",
                            "assets/lang/fr.po: line 24: \"pause.title\": fuzzy (out of date)",
                            "assets/lang/fr.po: line 28: \"old.key\": not in the template",
                            "de: \"pause.title\": no translation",
                            "de: \"reward.title\": no translation",
                            "fr: \"reward.title\": no translation",
                        }));
}

TEST_F(LocalizationTest, AnUnknownKeyShowsItselfAndIsLoggedOnce) {
    EXPECT_EQ(T("menu.nothing"), "menu.nothing");
    EXPECT_EQ(T("menu.nothing"), "menu.nothing");
    EXPECT_EQ(lang().MissingKeys().count("menu.nothing"), 1u);
    int lines = 0;
    // The comparison counts as 1 or 0, so the sum is the number of matching lines. Two lookups
    // must leave exactly one.
    for (const std::string& l : Log::Captured()) lines += l == "Localization: no text for \"menu.nothing\"";
    EXPECT_EQ(lines, 1);
    // Asking for the text of an unknown key does not make it known.
    EXPECT_FALSE(lang().Has("menu.nothing"));
    EXPECT_TRUE(lang().Has("menu.play"));
}

TEST_F(LocalizationTest, TheSystemsLanguagesAreMatchedByCodeThenByLanguage) {
    // The order of the list wins over an exact match. "ja_jp" has no catalogue, then "fr_ca" is
    // cut to "fr", which has one, so "de" is never reached.
    EXPECT_EQ(lang().BestMatch({"ja_jp", "fr_ca", "de"}), "fr") << "Canadian French is served by French";
    EXPECT_EQ(lang().BestMatch({"de_at"}), "de");
    EXPECT_EQ(lang().BestMatch({"pt_br", "ja"}), "en") << "none of them: English";
    EXPECT_EQ(lang().BestMatch({}), "en");
}

TEST_F(LocalizationTest, AMalformedCatalogueIsADataErrorAndTheOldOnesStay) {
    // French is chosen first so that a failed load which fell back to English would be noticed.
    lang().UseCode("fr");
    // The cases write the same file, so each replaces the one before and only one bad catalogue
    // exists at a time. The fourth is sound by itself but claims the code "fr", which fr.po
    // already has. The last fails in an entry, so its message gives a line instead of a header
    // field.
    const struct {
        const char* file;
        const char* text;
        const char* message;
    } cases[] = {
        {"lang/it.po", "msgid \"\"\nmsgstr \"X-Language-Name: Italiano\\n\"\n",
         "assets/lang/it.po: header: Language: expected the language's code"},
        {"lang/it.po", "msgid \"\"\nmsgstr \"Language: it\\n\"\n",
         "assets/lang/it.po: header: X-Language-Name: expected the language's own name for it"},
        {"lang/it.po",
         "msgid \"\"\nmsgstr \"Language: it\\nX-Language-Name: Italiano\\nPlural-Forms: n=2\\n\"\n",
         "assets/lang/it.po: header: Plural-Forms: expected \"nplurals=N; plural=EXPRESSION;\""},
        {"lang/it.po", "msgid \"\"\nmsgstr \"Language: fr\\nX-Language-Name: Français\\n\"\n",
         "assets/lang/it.po: header: Language: fr has a catalogue already"},
        {"lang/it.po", "msgid \"a\"\n", "assets/lang/it.po: line 1: msgid without msgstr"},
    };
    for (const auto& c : cases) {
        assets.Write(c.file, c.text);
        try {
            lang().Load();
            // Reached only if Load did not throw, which would mean that a malformed catalogue was
            // accepted.
            ADD_FAILURE() << "loaded " << c.text;
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // A load that fails must change nothing: the chosen language and its texts are still those
        // of the last good load.
        EXPECT_EQ(lang().Current().code, "fr");
        EXPECT_EQ(T("menu.play"), "JOUER") << "what was loaded before is kept";
    }
}

TEST(CheckTranslationTest, PlaceholdersAndPluralFormsMustMatchTheSource) {
    // Builds an entry from the fields that matter here. A plural of nullopt means an entry without
    // plural forms, while an empty string means that it has them. The translations below leave
    // their id empty, since the placeholders are compared with those of the source.
    auto entry = [](std::string id, std::optional<std::string> plural, std::vector<std::string> strs) {
        PoEntry e;
        e.id = std::move(id);
        e.idPlural = std::move(plural);
        e.strs = std::move(strs);
        return e;
    };
    const PoEntry source = entry("{0} for {1}", std::nullopt, {""});
    // An empty result means no flaw. Placeholders may change their order, since languages arrange
    // a sentence differently. The last argument is the number of plural forms the language has.
    EXPECT_EQ(CheckTranslation(source, entry("", std::nullopt, {"{1} pour {0}"}), 2), "");
    EXPECT_EQ(CheckTranslation(source, entry("", std::nullopt, {"{0} {0} pour {1}"}), 2), "")
        << "repeats are fine";
    EXPECT_EQ(CheckTranslation(source, entry("", std::nullopt, {"pour {1}"}), 2), "{0} is missing");
    EXPECT_EQ(CheckTranslation(source, entry("", std::nullopt, {"{0} {1} {3}"}), 2),
              "{3} is not in the source text");
    const PoEntry plural = entry("{0} star", "{0} stars", {"", ""});
    EXPECT_EQ(CheckTranslation(plural, entry("", "", {"{0} étoile", "{0} étoiles"}), 2), "");
    EXPECT_EQ(CheckTranslation(plural, entry("", "", {"{0} étoile"}), 2), "expected 2 plural forms, found 1");
    EXPECT_EQ(CheckTranslation(plural, entry("", std::nullopt, {"{0} étoiles"}), 2),
              "the source has plural forms, the translation has none");
    // The first two forms are right and only the third lacks {0}, which shows that the check goes
    // on past the forms English has.
    EXPECT_EQ(CheckTranslation(plural, entry("", "", {"{0} gwiazdka", "{0} gwiazdki", "gwiazdek"}), 3),
              "{0} is missing");
}

}  // namespace
}  // namespace ct::test
