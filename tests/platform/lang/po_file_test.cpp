// The catalogues' reader: what translators' tools write comes back entry by entry, and a
// malformed file is one error that names the file and the line.
#include "platform/lang/PoFile.h"

#include <gtest/gtest.h>

#include "platform/scene/DataError.h"

namespace ct {
namespace {

TEST(PoFileTest, ReadsHeaderContextsPluralsEscapesFlagsAndContinuedStrings) {
    // The text opens with a UTF-8 byte order mark and a CRLF line, then goes on with plain LF, so
    // the reader has to take both line endings in one file.
    const std::string text =
        "\xef\xbb\xbf# translator's comment\r\n"
        "msgid \"\"\n"
        "msgstr \"\"\n"
        "\"Language: fr\\n\"\n"
        "\"Plural-Forms: nplurals=2; plural=(n > 1);\\n\"\n"
        "\n"
        "#. the main menu's button\n"
        "#: menu: Canvas/levels_panel/play\n"
        "msgctxt \"menu.play\"\n"
        "msgid \"PLAY\"\n"
        "msgstr \"JOUER\"\n"
        "\n"
        "#, fuzzy, csharp-format\n"
        "msgctxt \"card.record\"\n"
        "msgid \"Record: {0}\"\n"
        "msgstr \"\"\n"
        "\"Record \"\n"
        "\"\u00a0: {0}\"\n"
        "msgid \"Tab\\there, a \\\"quote\\\", a backslash \\\\\\nand a new line\"\n"
        "msgstr \"x\"\n"
        "\n"
        "#~ msgctxt \"old.entry\"\n"
        "#~ msgid \"Gone\"\n"
        "#~ msgstr \"Parti\"\n"
        "\n"
        "msgctxt \"card.needs_stars\"\n"
        "msgid \"{0} more star\"\n"
        "msgid_plural \"{0} more stars\"\n"
        "msgstr[0] \"{0} étoile\"\n"
        "msgstr[1] \"{0} étoiles\"\n";
    PoFile po;
    ASSERT_NO_THROW(po = ReadPoFile(text, "assets/lang/fr.po"));
    // Header fields come from the msgstr of the entry with the empty msgid. The \n that ends each
    // field is not part of its value, but the semicolon after the plural rule is.
    EXPECT_EQ(po.HeaderField("Language"), "fr");
    EXPECT_EQ(po.HeaderField("Plural-Forms"), "nplurals=2; plural=(n > 1);");
    // This must stop the test on a wrong count, since the entries are indexed up to 3 below.
    ASSERT_EQ(po.entries.size(), 4u) << "the header is not an entry, the obsolete one is skipped";

    const PoEntry& play = po.entries[0];
    EXPECT_EQ(play.Key(), "menu.play");
    EXPECT_EQ(play.id, "PLAY");
    EXPECT_EQ(play.strs, std::vector<std::string>{"JOUER"});
    EXPECT_EQ(play.notes, "the main menu's button");
    EXPECT_EQ(play.references, std::vector<std::string>{"menu: Canvas/levels_panel/play"});
    EXPECT_TRUE(play.IsTranslated());

    const PoEntry& record = po.entries[1];
    EXPECT_TRUE(record.fuzzy);
    EXPECT_EQ(record.flags, (std::vector<std::string>{"fuzzy", "csharp-format"}));
    EXPECT_FALSE(record.IsTranslated()) << "a fuzzy translation is out of date";
    EXPECT_EQ(record.strs[0], "Record \u00a0: {0}") << "continued strings join";

    // This entry's msgid follows the previous msgstr with no blank line between, so the keyword
    // itself has to close one entry and open the next.
    const PoEntry& plain = po.entries[2];
    EXPECT_FALSE(plain.context.has_value());
    EXPECT_EQ(plain.Key(), plain.id) << "without a context the source text is the key";
    EXPECT_EQ(plain.id, "Tab\there, a \"quote\", a backslash \\\nand a new line");

    const PoEntry& stars = po.entries[3];
    ASSERT_TRUE(stars.idPlural.has_value());
    EXPECT_EQ(*stars.idPlural, "{0} more stars");
    EXPECT_EQ(stars.strs, (std::vector<std::string>{"{0} étoile", "{0} étoiles"}));
    EXPECT_EQ(stars.line, 27);
    // Find returns a pointer to the element inside entries, not to a copy, and null for a key that
    // is not there.
    EXPECT_EQ(po.Find("card.needs_stars"), &stars);
    EXPECT_EQ(po.Find("old.entry"), nullptr);
}

TEST(PoFileTest, AnUntranslatedFormIsNotATranslation) {
    // Form 0 is filled and form 1 is empty: one empty form is enough to make the whole plural
    // entry untranslated.
    PoFile po = ReadPoFile(
        "msgctxt \"a\"\nmsgid \"x\"\nmsgid_plural \"xs\"\nmsgstr[0] \"y\"\nmsgstr[1] \"\"\n", "t.po");
    EXPECT_FALSE(po.entries[0].IsTranslated());
}

TEST(PoFileTest, MalformedCatalogueIsOneErrorWithFileAndLine) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"msgid \"a\nmsgstr \"b\"\n", "t.po: line 1: the string has no closing quote"},
        {"msgid \"a\" x\nmsgstr \"b\"\n", "t.po: line 1: text after the closing quote"},
        {"msgid a\nmsgstr \"b\"\n", "t.po: line 1: expected a quoted string"},
        {"msgid \"a\\q\"\nmsgstr \"b\"\n", "t.po: line 1: unknown escape \\q"},
        {"msgstr \"b\"\n", "t.po: line 1: msgstr without its msgid"},
        {"msgid \"a\"\n\nmsgid \"b\"\nmsgstr \"\"\n", "t.po: line 1: msgid without msgstr"},
        {"msgid \"a\"\nmsgstr \"b\"\nmsgtxt \"c\"\n", "t.po: line 3: unknown keyword 'msgtxt'"},
        {"\"stray\"\n", "t.po: line 1: a string continues nothing"},
        {"msgid \"a\"\nmsgid_plural \"as\"\nmsgstr[1] \"b\"\n", "t.po: line 3: expected msgstr[0]"},
        {"msgid \"a\"\nmsgid_plural \"as\"\nmsgstr \"b\"\n",
         "t.po: line 3: a plural entry needs msgstr[0], msgstr[1] ..."},
        {"msgid \"a\"\nmsgstr[0] \"b\"\n", "t.po: line 2: msgstr[N] without msgid_plural"},
        {"msgctxt \"k\"\nmsgid \"a\"\nmsgstr \"b\"\n\nmsgctxt \"k\"\nmsgid \"c\"\nmsgstr \"d\"\n",
         "t.po: line 6: \"k\" is already defined at line 2"},
        {"msgid \"a\"\n#. note\nmsgstr \"b\"\n", "t.po: line 2: a comment inside an entry"},
        {"msgid \"ok\"\nmsgstr \"caf\xe9\"\n", "t.po: line 2: not UTF-8 text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ReadPoFile(c.text, "t.po");
            // Reached only when nothing was thrown; without it a malformed text that is read
            // quietly would pass. The message is compared whole, so file name, line and wording
            // are all fixed here.
            ADD_FAILURE() << "read without an error";
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

}  // namespace
}  // namespace ct
