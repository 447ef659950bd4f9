/*
 * Implements one sound source as an id under which AudioDevice files its playbacks. The group
 * holds only settings and the ticket of its main clip; the running channels live in the device, so
 * pause, stop and volume are calls made with the id. An id of 0 marks a moved-from group, for
 * which the calls that would reach the device do nothing.
 */
#include "platform/audio/AudioVoiceGroup.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/audio/AudioClip.h"

namespace ct {

AudioVoiceGroup::AudioVoiceGroup() : id_(AudioDevice::Instance().NewGroupId()) {}

AudioVoiceGroup::~AudioVoiceGroup() {
    if (id_ != 0) AudioDevice::Instance().StopGroup(id_);
}

// The device knows the playbacks by id, so handing over the id and the main ticket moves them
// without interrupting the sound. The other group is left with id 0, and its destructor then stops
// nothing.
AudioVoiceGroup::AudioVoiceGroup(AudioVoiceGroup&& other) noexcept
    : id_(std::exchange(other.id_, 0)),
      clip_(other.clip_),
      loop_(other.loop_),
      volume_(other.volume_),
      enabled_(other.enabled_),
      paused_(other.paused_),
      main_(std::exchange(other.main_, PlaybackTicket{})) {}

AudioVoiceGroup& AudioVoiceGroup::operator=(AudioVoiceGroup&& other) noexcept {
    if (this != &other) {
        // This group's own playbacks must stop before its id is overwritten, as nothing could
        // reach them by id afterwards.
        if (id_ != 0) AudioDevice::Instance().StopGroup(id_);
        id_ = std::exchange(other.id_, 0);
        clip_ = other.clip_;
        loop_ = other.loop_;
        volume_ = other.volume_;
        enabled_ = other.enabled_;
        paused_ = other.paused_;
        main_ = std::exchange(other.main_, PlaybackTicket{});
    }
    return *this;
}

void AudioVoiceGroup::PlayOneShot(const AudioClip& clip, float volumeScale) {
    if (id_ == 0 || !enabled_) return;
    // The ticket is dropped on purpose: a one-shot is controlled only through the group's id.
    AudioDevice::Instance().Start(clip, volumeScale, Gain(), id_, false);
}

void AudioVoiceGroup::PlayOneShot(const std::string& clipName, float volumeScale) {
    if (id_ == 0 || !enabled_) return;
    AudioDevice::Instance().Start(clipName, volumeScale, Gain(), id_, false);
}

void AudioVoiceGroup::Play(const std::string& clipName, bool loop) {
    if (id_ == 0 || !enabled_) return;
    // A clip played by name leaves no pointer behind, so a later Play() without arguments does
    // nothing until a clip is set again.
    clip_ = nullptr;
    loop_ = loop;
    AudioDevice& device = AudioDevice::Instance();
    // Only the main playback is replaced; overlapping one-shots keep running.
    device.StopPlayback(main_);
    paused_ = false;
    main_ = device.Start(clipName, 1.0f, Gain(), id_, loop_);
}

void AudioVoiceGroup::Play(const AudioClip& clip, bool loop) {
    clip_ = &clip;
    loop_ = loop;
    Play();
}

void AudioVoiceGroup::Play() {
    if (id_ == 0 || !enabled_ || !clip_) return;
    AudioDevice& device = AudioDevice::Instance();
    device.StopPlayback(main_);
    paused_ = false;
    main_ = device.Start(*clip_, 1.0f, Gain(), id_, loop_);
}

void AudioVoiceGroup::Pause() {
    if (id_ == 0) return;
    paused_ = true;
    AudioDevice::Instance().PauseGroup(id_);
}

void AudioVoiceGroup::Resume() {
    if (id_ == 0) return;
    paused_ = false;
    AudioDevice::Instance().ResumeGroup(id_);
}

void AudioVoiceGroup::Stop() {
    if (id_ == 0) return;
    paused_ = false;
    main_ = {};
    AudioDevice::Instance().StopGroup(id_);
}

void AudioVoiceGroup::SetVolume(float volume) {
    // NaN and infinity become 0, since clamp alone would let NaN through to the mixer gain.
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (id_ != 0) AudioDevice::Instance().SetGroupGain(id_, Gain());
}

void AudioVoiceGroup::SetEnabled(bool enabled) {
    enabled_ = enabled;
    // Gain() is 0 while disabled and volume_ is untouched, so enabling again restores the earlier
    // level.
    if (id_ != 0) AudioDevice::Instance().SetGroupGain(id_, Gain());
}

bool AudioVoiceGroup::IsPlaying() const {
    return id_ != 0 && AudioDevice::Instance().GroupPlaybackCount(id_, false) > 0;
}

int AudioVoiceGroup::PlaybackCount() const {
    return id_ == 0 ? 0 : AudioDevice::Instance().GroupPlaybackCount(id_, true);
}

std::vector<float> AudioVoiceGroup::EffectiveVolumes() const {
    if (id_ == 0) return {};
    return AudioDevice::Instance().GroupEffectiveVolumes(id_);
}

}  // namespace ct
