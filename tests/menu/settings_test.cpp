// The settings pop-up, the credits link and the rating prompt with the final message.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AndroidVibration.h"
#include "game/GameManagerFixture.h"
#include "level/WarningAnimation.h"
#include "menu/Credits.h"
#include "menu/RateGame.h"
#include "menu/Settings.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/PlatformComponents.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/BuildSettings.h"
#include "platform/services/RecordingVibrator.h"
#include "platform/services/UrlOpener.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIControls.h"
#include "support/JsonList.h"

namespace ct::test {
namespace {

// Builds a small scene as JSON and drives the settings, credits and rating components in it by
// calling their methods directly. A test that needs other preferences or another phone sets them
// before Load, because the components act on those values when the scene starts or the panel
// opens. The outcome is read from preferences, audio volumes, the vibration flag, the recorded
// addresses and the scene objects. Much of that state is process-wide, so the fixture resets it
// around each test.
Json Rect(float x, float y) { return {{"type", "RectTransform"}, {"anchoredPosition", {x, y}}}; }
// Both lists go through AsList because a braced list holding a single Json, such as {Rect(-150,
// 40)}, may arrive as that element itself and not as an array of one.
Json Node(const std::string& name, Json components, Json children = Json::array(), bool active = true) {
    return {{"name", name}, {"components", AsList(components)}, {"children", AsList(children)}, {"active", active}};
}
// Without a group the key is left out altogether, so the toggle stands alone; only the two
// languages pass one.
Json ToggleNode(const std::string& name, float x, const char* group = nullptr) {
    Json t = {{"type", "Toggle"}};
    if (group) t["group"] = group;
    return Node(name, {Rect(x, 0), {{"type", "Image"}}, t});
}
// Starts inactive, so a test that finds it active knows that RateGame opened it.
Json PopUp(const std::string& name) { return Node(name, {Rect(0, 0), {{"type", "WarningAnimation"}}}, Json::array(), false); }

// The menu (or level) scene as far as these pop-ups need it: the camera with its song, the
// settings panel (authored inactive) with its rows, the credits and the rating pop-ups.
Json Scene() {
    const char* base = "/Canvas/settings_panel/";
    Json settings = {{"type", "Settings"},
                     {"sound", std::string(base) + "sound"},
                     {"music", std::string(base) + "music"},
                     {"vibrations", std::string(base) + "vibration/toggle"},
                     {"languages", std::string(base) + "languages"},
                     {"settings_button", "/Canvas/settings_button"}};
    // The path of the node that holds both language toggles and carries the ToggleGroup; each
    // toggle names it, which makes them one choice.
    const std::string group = std::string(base) + "languages";
    // The row positions are repeated as expected values in VibrationRowLayoutFollowsTheApiLevel,
    // so a change here has to be made there too.
    Json panel = Node("settings_panel", {Rect(0, 0), {{"type", "WarningAnimation"}}, settings},
                      {ToggleNode("sound", 0), ToggleNode("music", 0),
                       Node("vibrations_txt", {Rect(-150, 40)}),
                       Node("vibration", {Rect(0, -10)}, {ToggleNode("toggle", 0)}),
                       Node("language_txt", {Rect(-150, -120)}),
                       Node("languages", {Rect(30, -200), {{"type", "ToggleGroup"}}},
                            {ToggleNode("English", -60, group.c_str()), ToggleNode("Deutsch", 60, group.c_str())})},
                      false);
    Json credits = Node("credits_panel", {Rect(0, 0), {{"type", "Credits"}, {"credits_button", "/Canvas/credits_button"}}},
                        Json::array(), false);
    // RateGame sits on the active Canvas and not on a pop-up, so it runs as soon as the scene
    // loads and can open pop-ups that are still inactive.
    Json canvas = Node("Canvas", {{{"type", "Canvas"}},
                                  {{"type", "RateGame"}, {"rate_1", "/Canvas/rate_1"}, {"rate_2", "/Canvas/rate_2"},
                                   {"finished_message", "/Canvas/finished_message"}}},
                       {Node("settings_button", {Rect(0, 0), {{"type", "Image"}}, {{"type", "Button"}}}),
                        Node("credits_button", {Rect(0, 0), {{"type", "Image"}}, {{"type", "Button"}}}), panel, credits,
                        PopUp("rate_1"), PopUp("rate_2"), PopUp("finished_message")});
    // An uneven volume, so that switching the music back on can be seen to restore this value and
    // not simply full volume.
    Json camera = Node("Main Camera", {{{"type", "AudioSource"}, {"volume", 0.35}}});
    return {{"objects", {camera, canvas}}};
}

class SettingsTest : public GameManagerFixture {
protected:
    void SetUp() override {
        GameManagerFixture::SetUp();
        // The scene JSON names its components by type, so the types are registered before any test
        // calls Load.
        RegisterUiComponents();
        RegisterAudioComponents();
        WarningAnimation::Register();
        Settings::Register();
        Credits::Register();
        RateGame::Register();
        UrlOpener::SetRecording(true);
        // Discards addresses recorded earlier, since the tests compare the whole recorded list.
        UrlOpener::TakeRecorded();
        AndroidVibration::vibrations_disabled = false;
        prefs().SetInt("sound", 1);
        prefs().SetInt("music", 1);
        prefs().SetInt("vibrations", 1);
        Phone(26);
    }
    void TearDown() override {
        // The recording device goes first and Initialise follows, so that the vibration code does
        // not stay set up for a phone that is gone.
        VibratorDevice::SetCurrent(nullptr);
        AndroidVibration::Initialise();
        AndroidVibration::vibrations_disabled = false;
        AudioListener::SetVolume(1);
        UrlOpener::TakeRecorded();
        UrlOpener::SetRecording(false);
        GameManagerFixture::TearDown();
    }
    static Preferences& prefs() { return Preferences::Instance(); }
    // Swaps in a recording device with the given API level, handing over its ownership, and only
    // then initialises the vibration code so that it meets the new level. Call it before Load: the
    // settings panel lays out its rows by that level.
    void Phone(int apiLevel) {
        VibratorDevice::SetCurrent(std::make_unique<RecordingVibrator>(RecordingVibrator::Traits{.apiLevel = apiLevel}));
        AndroidVibration::Initialise();
    }
    // The same objects are loaded under either name; only the name tells the menu from a level. A
    // second Load builds the scene anew, so pointers taken from the previous one must be fetched
    // again. The one frame lets the components start.
    void Load(const std::string& sceneName) {
        SceneManager::Of(world).LoadSceneFromJson(sceneName, Scene());
        Frames(1);
    }
    void Frames(int n) {
        // Steps of 1/60 s, so Frames(30) covers half a second, the time the tests allow a pop-up
        // to close.
        for (int i = 0; i < n; ++i) world.RunFrame(1.0 / 60);
    }
    // Goes through the active Canvas, as the panel is authored inactive and is also looked up
    // after it has closed.
    GameObject* Panel() { return world.Find("Canvas")->FindChild("settings_panel"); }
    GameObject* Part(const std::string& path) { return world.Find("Canvas")->FindChild(path); }
    Toggle* ToggleAt(const std::string& path) { return Part(path)->GetComponent<Toggle>(); }
    Vec2 Pos(const std::string& path) { return Part(path)->GetComponent<RectTransform>()->anchoredPosition; }
    Settings* OpenSettings() {
        Panel()->SetActive(true);
        Frames(1);  // its first frame lays the rows out
        return Panel()->GetComponent<Settings>();
    }
};

TEST_F(SettingsTest, OpeningShowsTheStoredSettingsAndLocksItsButton) {
    // Differs from the 1 stored by SetUp, so the music toggle must follow its own key while sound
    // and vibration stay on.
    prefs().SetInt("music", 0);
    prefs().SetString("lang", "Deutsch");
    Load("menu");
    OpenSettings();
    EXPECT_TRUE(ToggleAt("settings_panel/sound")->isOn);
    EXPECT_FALSE(ToggleAt("settings_panel/music")->isOn);
    EXPECT_TRUE(ToggleAt("settings_panel/vibration/toggle")->isOn);
    EXPECT_TRUE(ToggleAt("settings_panel/languages/Deutsch")->isOn);
    EXPECT_FALSE(ToggleAt("settings_panel/languages/English")->isOn);
    EXPECT_FALSE(Part("settings_button")->GetComponent<Button>()->interactable);
    // No frame runs before the next check: the button has to be released by the deactivation
    // itself.
    Panel()->SetActive(false);
    EXPECT_TRUE(Part("settings_button")->GetComponent<Button>()->interactable);
}

TEST_F(SettingsTest, VibrationRowLayoutFollowsTheApiLevel) {
    Phone(25);
    Load("menu");
    OpenSettings();
    EXPECT_FALSE(Part("settings_panel/vibrations_txt")->activeSelf());
    EXPECT_FALSE(Part("settings_panel/vibration")->activeSelf());
    // With the vibration row hidden, the language label moves up to the place of the vibration
    // label, from y -120 to 40.
    EXPECT_EQ(Pos("settings_panel/language_txt"), (Vec2{-150, 40}));
    // The toggles go 81 below the label's new place, to y = -41, and keep their x of 30.
    EXPECT_EQ(Pos("settings_panel/languages"), (Vec2{30, 40 - 81}));

    // Loading again restores the authored positions, so the rows moved for level 25 do not carry
    // over into this half.
    Phone(26);
    Load("menu");
    OpenSettings();
    EXPECT_TRUE(Part("settings_panel/vibrations_txt")->activeSelf());
    EXPECT_TRUE(Part("settings_panel/vibration")->activeSelf());
    EXPECT_EQ(Pos("settings_panel/language_txt"), (Vec2{-150, -120}));
    EXPECT_EQ(Pos("settings_panel/languages"), (Vec2{30, -200}));
}

TEST_F(SettingsTest, SaveStoresEverySwitchAppliesItAndCloses) {
    Load("menu");
    Settings* settings = OpenSettings();
    ToggleAt("settings_panel/sound")->SetIsOn(false);
    ToggleAt("settings_panel/vibration/toggle")->SetIsOn(false);
    ToggleAt("settings_panel/languages/English")->SetIsOn(true);
    settings->SaveSettings();
    EXPECT_EQ(prefs().GetInt("sound"), 0);
    EXPECT_EQ(prefs().GetInt("vibrations"), 0);
    EXPECT_EQ(prefs().GetInt("music"), 1);
    EXPECT_EQ(prefs().GetString("lang"), "English");
    // The sound switch acts on the listener's volume, whereas the music switch below acts on the
    // camera's own source.
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0);
    EXPECT_TRUE(AndroidVibration::vibrations_disabled);
    // The menu's song falls silent at once, as a level's does.
    ToggleAt("settings_panel/music")->SetIsOn(false);
    settings->SaveSettings();
    EXPECT_FLOAT_EQ(world.Find("Main Camera")->GetComponent<AudioSource>()->volume, 0);
    // Saved to disk, not only in memory.
    prefs().Load();
    EXPECT_EQ(prefs().GetString("lang"), "English");

    Frames(30);
    EXPECT_FALSE(Panel()->activeSelf());
}

TEST_F(SettingsTest, MusicSwitchInALevelActsOnTheCameraSongAtOnce) {
    Load("main");
    Settings* settings = OpenSettings();
    // The pointer stays good for both saves because the scene is not loaded again in between.
    AudioSource* song = world.Find("Main Camera")->GetComponent<AudioSource>();
    ToggleAt("settings_panel/music")->SetIsOn(false);
    settings->SaveSettings();
    EXPECT_FLOAT_EQ(song->volume, 0);
    OpenSettings();
    ToggleAt("settings_panel/music")->SetIsOn(true);
    settings->SaveSettings();
    // Back to the volume authored in Scene(), although the source itself stood at 0 in the
    // meantime.
    EXPECT_FLOAT_EQ(song->volume, 0.35f);
}

TEST_F(SettingsTest, CreditsLockTheirButtonAndOpenThePrivacyPolicy) {
    Load("menu");
    GameObject* credits = Part("credits_panel");
    credits->SetActive(true);
    EXPECT_FALSE(Part("credits_button")->GetComponent<Button>()->interactable);
    credits->GetComponent<Credits>()->ReadPrivacyPolicy();
    // Comparing the whole list also shows that exactly one address was opened.
    EXPECT_EQ(UrlOpener::TakeRecorded(), std::vector<std::string>{BuildSettings::Current().privacyPolicyUrl});
    credits->SetActive(false);
    EXPECT_TRUE(Part("credits_button")->GetComponent<Button>()->interactable);
}

TEST_F(SettingsTest, RatingPromptAndFinalMessageBothOpenOnOneVisitAndTheMessageOnlyOnce) {
    prefs().SetInt("rate_game", 1);
    prefs().SetInt("show_final_message", 1);
    Load("menu");
    EXPECT_TRUE(Part("rate_1")->activeSelf());
    EXPECT_TRUE(Part("finished_message")->activeSelf());
    EXPECT_FALSE(Part("rate_2")->activeSelf());
    // Showing the message turns the stored 1 into -1, which is what keeps it closed on the next
    // visit.
    EXPECT_EQ(prefs().GetInt("show_final_message"), -1);

    Load("menu");  // the next visit: asked again, the message is not shown again
    EXPECT_TRUE(Part("rate_1")->activeSelf());
    EXPECT_FALSE(Part("finished_message")->activeSelf());
}

TEST_F(SettingsTest, RatingAnswers) {
    prefs().SetInt("rate_game", 1);
    Load("menu");
    RateGame* rate = world.Find("Canvas")->GetComponent<RateGame>();
    rate->CloseRate1();
    Frames(30);
    // The stored value moves from 1, ask, to 0 when the first pop-up is closed, and to 2 once the
    // player goes on to rate.
    EXPECT_EQ(prefs().GetInt("rate_game"), 0);
    EXPECT_FALSE(Part("rate_1")->activeSelf());
    EXPECT_FALSE(Part("rate_2")->activeSelf());

    prefs().SetInt("rate_game", 1);
    Load("menu");
    // The earlier RateGame belonged to the scene that was just replaced.
    rate = world.Find("Canvas")->GetComponent<RateGame>();
    rate->ShowRate2();
    Frames(30);
    EXPECT_FALSE(Part("rate_1")->activeSelf());
    EXPECT_TRUE(Part("rate_2")->activeSelf());
    rate->Rate();
    Frames(30);
    EXPECT_EQ(prefs().GetInt("rate_game"), 2);
    EXPECT_EQ(UrlOpener::TakeRecorded(), std::vector<std::string>{BuildSettings::Current().storePageUrl});
    EXPECT_FALSE(Part("rate_2")->activeSelf());
    Load("menu");
    EXPECT_FALSE(Part("rate_1")->activeSelf());  // never asked again
}

}  // namespace
}  // namespace ct::test
