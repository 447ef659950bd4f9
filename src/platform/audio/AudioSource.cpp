/*
 * Connects the audio components of a scene to the playback code beneath them. An AudioSource owns
 * one AudioVoiceGroup and forwards to it, while AudioListener forwards to the single AudioDevice,
 * so its volume and pause reach each source. The public fields are plain data that registration
 * exposes by name, and a value written straight into volume reaches the group only at the next
 * Awake, Play or SetVolume.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioVoiceGroup.h"
#include "platform/audio/SoundBank.h"
#include "platform/scene/ComponentRegistry.h"

namespace ct {

AudioSource::AudioSource() : voices_(std::make_unique<AudioVoiceGroup>()) {}
AudioSource::~AudioSource() = default;

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
    voices_->PlayOneShot(clipName, volumeScale);
}

void AudioSource::PlayOneShot(const AudioClip* c, float volumeScale) {
    if (c) voices_->PlayOneShot(*c, volumeScale);
}

void AudioSource::Play() {
    // An unknown name returns before anything is touched, so a main clip already playing goes on.
    if (!SoundBank::Knows(clip)) return;
    voices_->SetVolume(volume);
    voices_->Play(clip, loop);
}

void AudioSource::Pause() { voices_->Pause(); }
void AudioSource::UnPause() { voices_->Resume(); }
void AudioSource::Stop() { voices_->Stop(); }
bool AudioSource::isPlaying() const { return voices_->IsPlaying(); }

void AudioSource::SetVolume(float v) {
    // The field keeps v as given, while the group clamps its own copy: 1.5 stays 1.5 here but
    // plays as 1.
    volume = v;
    voices_->SetVolume(v);
}

void AudioSource::Awake() {
    // The volume goes first so that one-shots played before any Play already use it.
    voices_->SetVolume(volume);
    if (playOnAwake) Play();
}

// A switched-off source is silent; switching it on again lets what still runs be heard.
void AudioSource::OnEnable() { voices_->SetEnabled(true); }
void AudioSource::OnDisable() { voices_->SetEnabled(false); }

void AudioListener::SetVolume(float v) { AudioDevice::Instance().SetMasterVolume(v); }
float AudioListener::Volume() { return AudioDevice::Instance().MasterVolume(); }
void AudioListener::SetPause(bool paused) { AudioDevice::Instance().SetPaused(paused); }
bool AudioListener::IsPaused() { return AudioDevice::Instance().IsPaused(); }

void RegisterAudioComponents() {
    ComponentRegistry::Instance()
        .Add<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("volume", &AudioSource::volume);
}

}  // namespace ct
