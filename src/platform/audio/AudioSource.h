#pragma once
// A sound source on a scene object: one-shots that overlap, its own clip (looping or once),
// pause, resume, stop, volume. Clips are named ("tap1", songs); the sound bank makes them.
#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace ct {

class AudioClip;
class AudioVoiceGroup;

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;
    std::string clip;      // the source's own clip, by name
    bool loop = false;
    bool playOnAwake = false;
    float volume = 1;

    void PlayOneShot(const std::string& clipName, float volumeScale = 1);
    void PlayOneShot(const AudioClip* clip, float volumeScale = 1);
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    bool isPlaying() const;
    void SetVolume(float v);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<AudioVoiceGroup> voices_;
};

// The global listener: volume and pause for everything.
struct AudioListener {
    static void SetVolume(float v);
    static float Volume();
    static void SetPause(bool paused);
    static bool IsPaused();
};

}  // namespace ct
