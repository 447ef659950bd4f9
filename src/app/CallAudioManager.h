#pragma once
// Lets authored controls (the settings' buttons and toggles) play sounds: their click handler
// calls PlayAudio with a sound name, which goes to the scene's audio manager.
#include <string>

#include "platform/core/Component.h"

namespace ct {

class AudioManager;

class CallAudioManager : public Component {
public:
    Ref<AudioManager> audio;

    static void Register();

    void Start() override;
    void PlayAudio(const std::string& sound);
};

}  // namespace ct
