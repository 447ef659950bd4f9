#include "app/CallAudioManager.h"

#include "app/AudioManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"

namespace ct {

void CallAudioManager::Register() {
    ComponentRegistry::Instance()
        .Add<CallAudioManager>("CallAudioManager")
        .Method("PlayAudio", &CallAudioManager::PlayAudio);
}

void CallAudioManager::Start() {
    // Looked up at the first frame rather than at creation, so the manager of the scene has
    // joined the world whatever order the scene lists its objects in.
    GameObject* holder = Find("AudioManager");
    audio = holder ? holder->GetComponent<AudioManager>() : nullptr;
    if (!audio) LogLine("CallAudioManager on ", gameObject().Path(), ": no AudioManager in the scene");
}

void CallAudioManager::PlayAudio(const std::string& sound) {
    if (AudioManager* manager = audio.get()) manager->PlayAudio(sound);
}

}  // namespace ct
