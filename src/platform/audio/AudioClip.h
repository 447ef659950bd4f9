#pragma once
// A sound in memory: 16-bit stereo PCM at 44.1 kHz, with a name the game refers to it by.
// The mixer's view of the clip (a Mix_Chunk over the same samples) is made on first play,
// so clips can be built, inspected and tested without a sound device.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace ct {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    AudioClip() = default;
    // Samples are interleaved left/right.
    AudioClip(std::string name, std::vector<std::int16_t> interleavedPcm);
    // Float samples in -1..1; anything beyond is clamped (and counted as clipped).
    static AudioClip FromStereo(std::string name, const std::vector<float>& left, const std::vector<float>& right);
    static AudioClip FromMono(std::string name, const std::vector<float>& samples);

    ~AudioClip();
    AudioClip(AudioClip&& other) noexcept;
    AudioClip& operator=(AudioClip&& other) noexcept;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name_; }
    bool Empty() const { return pcm_.empty(); }
    std::size_t FrameCount() const { return pcm_.size() / kChannels; }
    float DurationSeconds() const { return static_cast<float>(FrameCount()) / kSampleRate; }
    const std::vector<std::int16_t>& Pcm() const { return pcm_; }

    // Largest absolute sample, 0..32767.
    int PeakSample() const;
    // Root mean square of all samples, 0..1 of full scale.
    float Rms() const;
    // Samples that hit the rails when the clip was built from floats.
    std::size_t ClippedSampleCount() const { return clipped_; }

    // The mixer chunk over this clip's samples; made on first use. Only the audio device
    // calls this, and only while a mixer is open.
    Mix_Chunk* Chunk() const;

private:
    void ReleaseChunk();

    std::string name_;
    std::vector<std::int16_t> pcm_;
    std::size_t clipped_ = 0;
    mutable Mix_Chunk* chunk_ = nullptr;
};

}  // namespace ct
