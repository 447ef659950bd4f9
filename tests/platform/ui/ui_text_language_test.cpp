// Texts in the player's language: authored catalogue entries and numbers follow a change of
// language, shown or hidden, while plain text stays as it is.
#include <gtest/gtest.h>

#include "platform/lang/Localization.h"
#include "platform/scene/DataError.h"
#include "platform/ui/UIGraphic.h"
#include "platform/ui/UiSystem.h"
#include "support/TempAssets.h"
#include "support/UiTestScene.h"

namespace ct::test {
namespace {

// Builds a small canvas from JSON beside two catalogues written as temporary assets, then switches
// the language through Localization and reads back the string that each text shows. Two routes to
// the new string are exercised: UiSystem::RefreshTexts over the whole world, and activating an
// object that was hidden during the switch. One of the two comes between UseCode and the
// expectations about translated text. The last test covers authored values that the build has to
// reject.
const char* kTemplate = R"(msgid ""
msgstr "Language: en\n"

msgctxt "exchange.coins"
msgid "{0} coins"
msgstr ""

msgctxt "menu.play"
msgid "PLAY"
msgstr ""
)";
// In the raw string \n stays a backslash and an n, as the catalogue format expects. The "." named
// as group separator is what turns 1500 into 1.500 under German; the template names none, and
// English shows 1,500.
const char* kGerman = R"(msgid ""
msgstr "Language: de\nX-Language-Name: Deutsch\nX-Number-Group-Separator: .\n"

msgctxt "exchange.coins"
msgid "{0} coins"
msgstr "{0} Münzen"

msgctxt "menu.play"
msgid "PLAY"
msgstr "SPIELEN"
)";

class UiTextLanguageTest : public UiSceneFixture {
protected:
    void SetUp() override {
        UiSceneFixture::SetUp();
        assets.Write("lang/crosstown.pot", kTemplate);
        assets.Write("lang/de.po", kGerman);
    }
    Text* TextAt(const std::string& path) { return world.Find(path)->GetComponent<Text>(); }
    // Each text is a different case: "offer" has a key and a value, "wallet" a plain pattern with
    // a value, "name" a placeholder without values, and "play" a key under an inactive parent.
    GameObject* Canvas() {
        return Build(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "offer", "components": [{"type": "RectTransform"}, {"type": "Text", "key": "exchange.coins", "args": [1500]}]},
          {"name": "wallet", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "{0}", "args": [25000]}]},
          {"name": "name", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "Crosstown {0}"}]},
          {"name": "popup", "active": false, "children": [
            {"name": "play", "components": [{"type": "RectTransform"}, {"type": "Text", "key": "menu.play"}]}]}]})");
    }
    TempAssets assets;
};

TEST_F(UiTextLanguageTest, AuthoredEntriesAndNumbersFollowTheLanguageShownOrHidden) {
    GameObject* canvas = Canvas();
    EXPECT_EQ(TextAt("Canvas/offer")->text, "1,500 coins");
    EXPECT_EQ(TextAt("Canvas/wallet")->text, "25,000");
    EXPECT_EQ(TextAt("Canvas/name")->text, "Crosstown {0}") << "plain text without values is shown as it is";

    ASSERT_TRUE(Localization::Instance().UseCode("de"));
    UiSystem::RefreshTexts(world);
    EXPECT_EQ(TextAt("Canvas/offer")->text, "1.500 Münzen");
    EXPECT_EQ(TextAt("Canvas/wallet")->text, "25.000");
    EXPECT_EQ(canvas->FindChild("popup/play")->GetComponent<Text>()->text, "SPIELEN") << "hidden texts too";

    // Code sets new values for the same entry, a new entry, or plain text.
    Text* offer = TextAt("Canvas/offer");
    // SetArgs keeps the key and rebuilds the text at once: no RefreshTexts runs before the next
    // check.
    offer->SetArgs({5000LL});
    EXPECT_EQ(offer->text, "5.000 Münzen");
    offer->SetKey("menu.play");
    EXPECT_EQ(offer->text, "SPIELEN");
    // SetText has to let go of the key "menu.play" set just above. If the key stayed, the refresh
    // after the switch to English would put PLAY here.
    offer->SetText("fixed");
    Localization::Instance().UseCode("en");
    UiSystem::RefreshTexts(world);
    EXPECT_EQ(offer->text, "fixed") << "plain text does not follow the language";
    EXPECT_EQ(TextAt("Canvas/wallet")->text, "25,000");
    TextAt("Canvas/wallet")->SetNumber(-7);
    EXPECT_EQ(TextAt("Canvas/wallet")->text, "-7");
}

TEST_F(UiTextLanguageTest, ATextShownAfterTheChangeSpeaksTheNewLanguage) {
    GameObject* canvas = Canvas();
    ASSERT_TRUE(Localization::Instance().UseCode("de"));
    // No refresh pass: enabling the text brings it up to date.
    GameObject* popup = canvas->FindChild("popup");
    popup->SetActive(true);
    EXPECT_EQ(popup->FindChild("play")->GetComponent<Text>()->text, "SPIELEN");
}

TEST_F(UiTextLanguageTest, ValuesMustBeWholeNumbersOrStrings) {
    try {
        // The 1 at index 0 is acceptable and the 2.5 at index 1 is not, so the message must name
        // args[1]. ADD_FAILURE is reached only when Build returns without throwing.
        Build(
            R"({"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "Text", "key": "a", "args": [1, 2.5]}]})");
        ADD_FAILURE() << "built";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("args[1]: expected a whole number or a string"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace ct::test
