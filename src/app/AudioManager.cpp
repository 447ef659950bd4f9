#include "app/AudioManager.h"

#include <cmath>

#include "platform/core/EventLog.h"
#include "platform/scene/ComponentRegistry.h"

namespace ct {

void AudioManager::Register() {
    ComponentRegistry::Instance()
        .Add<AudioManager>("AudioManager")
        .Field("tap1", &AudioManager::tap1)
        .Field("tap2", &AudioManager::tap2)
        .Field("tap3", &AudioManager::tap3)
        .Field("error", &AudioManager::error)
        .Field("success", &AudioManager::success)
        .Field("not_allowed", &AudioManager::not_allowed)
        .Field("wind_opened", &AudioManager::wind_opened)
        .Field("wind_closed", &AudioManager::wind_closed)
        .Field("bonus", &AudioManager::bonus)
        .Field("bad1", &AudioManager::bad1)
        .Field("bad2", &AudioManager::bad2)
        .Field("ticking", &AudioManager::ticking)
        .Field("victory", &AudioManager::victory);
}

void AudioManager::Awake() {
    // The scene is meant to give the manager a source; a forgotten one should not make the
    // whole game mute, so the manager brings its own.
    AudioSource* own = GetComponent<AudioSource>();
    if (!own) own = gameObject().AddComponent<AudioSource>();
    source = own;
}

const std::string* AudioManager::ClipFor(const std::string& audio) const {
    // A fixed list on purpose: the sound bank also knows "not_allowed", which the game must
    // never play, and any name outside the list (a typo in a scene) stays silent.
    if (audio == "tap1") return &tap1;
    if (audio == "tap2") return &tap2;
    if (audio == "tap3") return &tap3;
    if (audio == "error") return &error;
    if (audio == "success") return &success;
    if (audio == "wind_opened") return &wind_opened;
    if (audio == "wind_closed") return &wind_closed;
    if (audio == "bonus") return &bonus;
    if (audio == "bad1") return &bad1;
    if (audio == "bad2") return &bad2;
    if (audio == "ticking") return &ticking;
    if (audio == "victory") return &victory;
    return nullptr;
}

void AudioManager::PlayAudio(const std::string& audio) { PlayAudio(audio, 1.0f); }

void AudioManager::PlayAudio(const std::string& audio, float volume) {
    if (AudioSource* own = source.get()) PlayAudio(audio, volume, *own);
}

void AudioManager::PlayAudio(const std::string& audio, float volume, AudioSource& target) {
    const std::string* clip = ClipFor(audio);
    if (!clip) return;
    target.PlayOneShot(*clip, volume);
    // What the player hears, for bug reports and replays (the sound setting mutes it on the device).
    EventLog::Emit("sound", {{"name", audio}, {"volume", std::round(double(volume) * 1000) / 1000}});
}

}  // namespace ct
