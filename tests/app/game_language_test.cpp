// Which language the game speaks at start: the stored choice, else the system's when the game
// has it, else English; with the shipped catalogues.
#include "app/GameLanguage.h"

#include <gtest/gtest.h>

#include "platform/lang/Localization.h"
#include "platform/services/SystemLocale.h"
#include "support/ScratchDataFixture.h"

namespace ct::test {
namespace {

class GameLanguageTest : public ScratchDataFixture {
protected:
    void TearDown() override {
        SystemLocale::SetForTesting(std::nullopt);
        Localization::Instance().UseCode("en");
        ScratchDataFixture::TearDown();
    }
};

TEST_F(GameLanguageTest, StoredChoiceElseTheSystemsLanguageElseEnglish) {
    const struct {
        const char* stored;  // nullptr: no "lang" yet
        std::vector<std::string> system;
        const char* speaks;
    } cases[] = {
        {nullptr, {"de_de"}, "Deutsch"},
        {nullptr, {"ja_jp", "fr_ca"}, "Français"},
        {nullptr, {"es_mx"}, "Español"},
        {nullptr, {"pt_br"}, "English"},
        {nullptr, {}, "English"},
        {"Deutsch", {"fr_fr"}, "Deutsch"},
        {"English", {"es_es"}, "English"},
        {"Klingon", {"es_es"}, "Español"},  // a name no catalogue has: as if none were stored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speaks);
        Preferences::Instance().DeleteAll();
        if (c.stored) Preferences::Instance().SetString(GameLanguage::kPreferenceKey, c.stored);
        SystemLocale::SetForTesting(c.system);
        GameLanguage::ApplySetting();
        EXPECT_EQ(GameLanguage::NameInUse(), c.speaks);
    }
}

TEST_F(GameLanguageTest, TheSettingsChoiceIsByTheToggleName) {
    EXPECT_TRUE(GameLanguage::Choose("Español"));
    EXPECT_EQ(Localization::Instance().Current().code, "es");
    EXPECT_FALSE(GameLanguage::Choose("Esperanto"));
    EXPECT_EQ(Localization::Instance().Current().code, "es");
}

}  // namespace
}  // namespace ct::test
