#pragma once
// One sound source: the playbacks a scene object makes. One-shots overlap, each on its own
// mixer channel; the source's main clip plays singly (starting it again replaces it) and
// may loop. Pause, resume, stop and volume act on this source's playbacks only; destroying
// the source stops them.
//
// The clip given to Play/SetClip must outlive the playback (SoundBank clips live forever).
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace ct {

class AudioClip;

class AudioVoiceGroup {
public:
    AudioVoiceGroup();
    ~AudioVoiceGroup();
    AudioVoiceGroup(AudioVoiceGroup&& other) noexcept;
    AudioVoiceGroup& operator=(AudioVoiceGroup&& other) noexcept;
    AudioVoiceGroup(const AudioVoiceGroup&) = delete;
    AudioVoiceGroup& operator=(const AudioVoiceGroup&) = delete;

    // The id the play log names this source by (0 after being moved from).
    int Id() const { return id_; }

    // One more overlapping playback at volumeScale (0..1) times the source's volume.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);
    // The same with a clip of the sound bank, by name (made on the sound lane if need be).
    void PlayOneShot(const std::string& clipName, float volumeScale = 1.0f);
    // Sets the main clip and plays it from the start, replacing its previous playback.
    void Play(const AudioClip& clip, bool loop);
    // The same with a clip of the sound bank, by name.
    void Play(const std::string& clipName, bool loop);
    // Plays the main clip set with SetClip, looping as SetLoop says.
    void Play();
    void SetClip(const AudioClip* clip) { clip_ = clip; }
    const AudioClip* Clip() const { return clip_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool Loop() const { return loop_; }

    void Pause();
    void Resume();
    void UnPause() { Resume(); }
    void Stop();

    void SetVolume(float volume);
    float Volume() const { return volume_; }
    // A switched-off source is muted and ignores new plays; switching it on again lets
    // what still runs be heard.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return enabled_; }

    // Something of this source is sounding (not paused by the source itself).
    bool IsPlaying() const;
    bool IsPaused() const { return paused_; }
    // Playbacks still running, paused ones included.
    int PlaybackCount() const;
    // The mixer volume of each running playback, 0..1.
    std::vector<float> EffectiveVolumes() const;

private:
    float Gain() const { return enabled_ ? volume_ : 0.0f; }

    int id_ = 0;
    const AudioClip* clip_ = nullptr;
    bool loop_ = false;
    float volume_ = 1;
    bool enabled_ = true;
    bool paused_ = false;
    PlaybackTicket main_;
};

}  // namespace ct
