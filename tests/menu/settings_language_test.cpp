// Choosing a language in the real menu, pressed as a player presses: the system's language is
// lit before any choice, and the saved choice speaks at once in every text of the menu, shown or
// hidden, in the level that follows and at the next start.
#include <gtest/gtest.h>

#include "app/GameLanguage.h"
#include "app/Program.h"
#include "game/GameManager.h"
#include "platform/engine/CommandLine.h"
#include "platform/engine/Engine.h"
#include "platform/engine/InputScript.h"
#include "platform/lang/Localization.h"
#include "platform/services/SystemLocale.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIGraphic.h"
#include "support/ScratchDataFixture.h"

namespace ct::test {
namespace {

class SettingsLanguageTest : public ScratchDataFixture {
protected:
    void TearDown() override {
        SystemLocale::SetForTesting(std::nullopt);
        Localization::Instance().UseCode("en");
        ScratchDataFixture::TearDown();
    }
    std::unique_ptr<Engine> Start(const std::string& scene, int level, const std::string& script) {
        GameLanguage::ApplySetting();  // as the program does before the first scene
        EngineOptions options;
        options.render = false;
        options.audio = false;
        auto engine = std::make_unique<Engine>(options);
        std::vector<ScriptAction> actions;
        EXPECT_FALSE(InputScript::Parse(script, "script", actions));
        engine->SetScript(std::make_unique<InputScript>(std::move(actions)));
        Options start;
        start.startScene = scene;
        start.startLevel = level;
        start.ads = AdMode::Off;
        EXPECT_FALSE(StartScene(*engine, start));
        return engine;
    }
    static void RunUntil(Engine& engine, double seconds) {
        while (engine.world().time().time() < seconds) engine.Frame();
    }
    static GameObject* At(Engine& engine, const std::string& path) {
        const size_t slash = path.find('/');
        GameObject* o = engine.world().Find(path.substr(0, slash));
        if (o && slash != std::string::npos) o = o->FindChild(path.substr(slash + 1));
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    static std::string TextAt(Engine& engine, const std::string& path) {
        GameObject* o = At(engine, path);
        return o ? o->GetComponent<Text>()->text : "";
    }
    static bool On(Engine& engine, const std::string& language) {
        return At(engine, "Canvas/popups/settings/window/languages/" + language)
            ->GetComponent<Toggle>()
            ->isOn;
    }
};

TEST_F(SettingsLanguageTest, TheSystemsLanguageIsLitAndTheSavedChoiceSpeaksAtOnceEverywhere) {
    SystemLocale::SetForTesting(std::vector<std::string>{"fr_fr"});
    auto menu = Start("menu", 0,
                      "0.5 click Canvas/levels_panel/top_bar/settings_button\n"
                      "2.0 click Canvas/popups/settings/window/languages/Deutsch\n"
                      "2.5 click Canvas/popups/settings/window/languages/save\n");
    RunUntil(*menu, 1.5);
    EXPECT_FALSE(Preferences::Instance().HasKey("lang")) << "nothing chosen yet";
    EXPECT_TRUE(On(*menu, "Français")) << "the language the game speaks is lit";
    EXPECT_FALSE(On(*menu, "English"));
    EXPECT_EQ(TextAt(*menu, "Canvas/levels_panel/play/label"), "JOUER");

    RunUntil(*menu, 2.2);
    EXPECT_TRUE(On(*menu, "Deutsch"));
    EXPECT_EQ(TextAt(*menu, "Canvas/levels_panel/play/label"), "JOUER") << "a toggle alone changes nothing";
    RunUntil(*menu, 2.6);
    EXPECT_EQ(Preferences::Instance().GetString("lang"), "Deutsch");
    // Authored texts, texts the game wrote (the level cards), numbers, hidden panels.
    EXPECT_EQ(TextAt(*menu, "Canvas/levels_panel/play/label"), "START");
    EXPECT_EQ(TextAt(*menu, "Canvas/levels_panel/panel/mask/levels/level1/record"), "Rekord: 0");
    EXPECT_EQ(TextAt(*menu, "Canvas/levels_panel/panel/mask/levels/level2/message"),
              "Dir fehlt noch 1 Stern, um dieses Level freizuschalten!");
    EXPECT_EQ(TextAt(*menu, "Canvas/cars_panel/header/title"), "AUTOHAUS");
    EXPECT_EQ(TextAt(*menu, "Canvas/more_money/offer1/coins"), "1.500 Münzen");
    menu.reset();

    // The next start: the stored choice wins over the system's language, in the level too.
    Localization::Instance().UseCode("en");
    auto level = Start("main", 1, "");
    RunUntil(*level, 0.5);
    EXPECT_EQ(GameLanguage::NameInUse(), "Deutsch");
    EXPECT_EQ(TextAt(*level, "Canvas/reward_panel/title"), "Feierabend!");
    EXPECT_EQ(TextAt(*level, "Canvas/Warnings/accident1/continue"), "Tippe irgendwo, um weiterzumachen");
}

}  // namespace
}  // namespace ct::test
