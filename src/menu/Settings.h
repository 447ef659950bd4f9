#pragma once
// The settings pop-up: sound, music, vibration and language. Everything it shows and saves
// lives in the preferences store ("sound", "music", "vibrations", "lang").
#include <string>

#include "platform/core/Component.h"

namespace ct {

class AudioManager;
class Button;
class Toggle;
class ToggleGroup;

class Settings : public Component {
public:
    static void Register();

    Ref<Toggle> sound;
    Ref<Toggle> music;
    Ref<Toggle> vibrations;
    Ref<ToggleGroup> languages;   // a toggle's object name is the stored language
    Ref<Button> settings_button;  // the button that opens this panel

    // The camera's music source (menu and level) plays at this volume when music is on.
    static constexpr float kMusicVolume = 0.35f;
    // Below the vibration label, the language row sits this far lower than its label.
    static constexpr float kLanguageRowOffset = 81;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void ChangeSettingsPosition();
    void SaveSettings();
    void PlayAudio(const std::string& sound);

private:
    GameObject* Part(const std::string& name) const;
    Ref<AudioManager> audio;
};

}  // namespace ct
