/*
 * Loads the sound, music, vibration and language choices into a panel's toggles and writes them
 * back on request. OnEnable fills the toggles from the preferences each time and blocks the
 * opening button, which OnDisable frees again. SaveSettings reads the toggles, stores them,
 * applies them to the running game and closes the panel. Start adjusts the rows to whether the
 * device offers vibration control.
 */
#include "menu/Settings.h"

#include "app/AndroidVibration.h"
#include "app/AudioManager.h"
#include "app/GameLanguage.h"
#include "level/WarningAnimation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIControls.h"

namespace ct {

namespace {
// Searches depth first: a match inside an earlier child wins over a later direct child, so names
// looked up this way should be unique under the panel. The root itself is not tested, and null
// means no match.
GameObject* FindByName(GameObject* root, const std::string& name) {
    for (GameObject* c : root->children()) {
        if (c->name() == name) return c;
        if (GameObject* deeper = FindByName(c, name)) return deeper;
    }
    return nullptr;
}
}  // namespace

void Settings::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance()
        .Add<Settings>("Settings")
        .Field("sound", &Settings::sound)
        .Field("music", &Settings::music)
        .Field("vibrations", &Settings::vibrations)
        .Field("languages", &Settings::languages)
        .Field("settings_button", &Settings::settings_button)
        .Method("ChangeSettingsPosition", &Settings::ChangeSettingsPosition)
        .Method("SaveSettings", &Settings::SaveSettings)
        .Method("PlayAudio", &Settings::PlayAudio);
}

GameObject* Settings::Part(const std::string& name) const { return FindByName(&gameObject(), name); }

void Settings::Awake() {
    if (GameObject* o = gameObject().world().Find("AudioManager")) audio = o->GetComponent<AudioManager>();
}

void Settings::OnEnable() {
    // While the panel is up its opening button would only open it again.
    if (settings_button) settings_button->SetInteractable(false);
    Preferences& prefs = Preferences::Instance();
    // Any stored value other than 0 counts as on, here and for the two switches below.
    if (sound) sound->SetIsOn(prefs.GetInt("sound") != 0);
    if (vibrations) vibrations->SetIsOn(prefs.GetInt("vibrations") != 0);
    if (music) music->SetIsOn(prefs.GetInt("music") != 0);
    // The stored choice; before there is one (or when no toggle has its name) the language
    // the game speaks, the system's or English, so that a toggle is lit from the first time.
    if (languages) {
        const std::vector<Toggle*> toggles = languages->Toggles();
        // Each language toggle's object name doubles as the stored language name, so renaming such
        // an object breaks the match with saved choices.
        auto named = [&toggles](const std::string& name) -> Toggle* {
            for (Toggle* t : toggles)
                if (t->gameObject().name() == name) return t;
            return nullptr;
        };
        Toggle* chosen = named(prefs.GetString(GameLanguage::kPreferenceKey));
        if (!chosen) chosen = named(GameLanguage::NameInUse());
        if (chosen) chosen->SetIsOn(true);
    }
}

void Settings::OnDisable() {
    if (settings_button) settings_button->SetInteractable(true);
}

void Settings::Start() { ChangeSettingsPosition(); }

void Settings::ChangeSettingsPosition() {
    GameObject* vibrationsTxt = Part("vibrations_txt");
    GameObject* vibrationRow = Part("vibration");
    if (AndroidVibration::s_UseModernAPI) {
        if (vibrationsTxt) vibrationsTxt->SetActive(true);
        if (vibrationRow) vibrationRow->SetActive(true);
        return;
    }
    // Without vibration control the row means nothing: the language row takes its place.
    if (vibrationsTxt) vibrationsTxt->SetActive(false);
    if (vibrationRow) vibrationRow->SetActive(false);
    auto* labelRect = vibrationsTxt ? vibrationsTxt->GetComponent<RectTransform>() : nullptr;
    if (!labelRect) {
        LogLine("Settings: no \"vibrations_txt\" to put the language row in place of");
        return;
    }
    // The target comes from the vibration label, which is hidden but not moved here, so running
    // this again gives the same layout. With the label at y = -100, the languages row goes to -100
    // - kLanguageRowOffset and keeps its own x.
    const Vec2 spot = labelRect->anchoredPosition;
    if (GameObject* o = Part("language_txt"))
        if (auto* r = o->GetComponent<RectTransform>()) r->SetAnchoredPosition(spot);
    if (GameObject* o = Part("languages"))
        if (auto* r = o->GetComponent<RectTransform>())
            r->SetAnchoredPosition({r->anchoredPosition.x, spot.y - kLanguageRowOffset});
}

void Settings::SaveSettings() {
    Preferences& prefs = Preferences::Instance();
    // A toggle that is not assigned is saved as 0, the same as one switched off.
    const int soundOn = sound && sound->isOn ? 1 : 0;
    const int vibrationsOn = vibrations && vibrations->isOn ? 1 : 0;
    const int musicOn = music && music->isOn ? 1 : 0;
    prefs.SetInt("sound", soundOn);
    prefs.SetInt("vibrations", vibrationsOn);
    prefs.SetInt("music", musicOn);
    // The first lit toggle decides. With none lit, this method changes neither the stored language
    // nor the one in use.
    if (languages)
        for (Toggle* t : languages->Toggles())
            if (t->isOn) {
                prefs.SetString(GameLanguage::kPreferenceKey, t->gameObject().name());
                GameLanguage::Choose(t->gameObject().name());
                break;
            }
    prefs.Save();

    // The switch value, 0 or 1, serves directly as the volume, with no level in between.
    AudioListener::SetVolume(static_cast<float>(soundOn));
    // The camera's song follows the switch at once, in whichever scene the settings are open.
    if (GameObject* camera = gameObject().world().Find("Main Camera"))
        if (auto* source = camera->GetComponent<AudioSource>()) source->SetVolume(musicOn ? kMusicVolume : 0.f);
    // The flag has the opposite sense to the toggle: vibrations saved as 1 make it false.
    AndroidVibration::vibrations_disabled = vibrationsOn == 0;

    // Closing comes last, once the toggles have been read, stored and applied. Without a
    // WarningAnimation the panel is switched off directly.
    if (auto* anim = GetComponent<WarningAnimation>()) anim->Close();
    else gameObject().SetActive(false);
}

void Settings::PlayAudio(const std::string& name) {
    // Looks the manager up again if Awake did not find it, so a sound asked for later can still
    // play; with no manager the call does nothing.
    if (!audio)
        if (GameObject* o = gameObject().world().Find("AudioManager")) audio = o->GetComponent<AudioManager>();
    if (audio) audio->PlayAudio(name);
}

}  // namespace ct
