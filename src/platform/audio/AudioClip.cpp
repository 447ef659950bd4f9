/*
 * Converts float samples to interleaved 16-bit stereo, measures a clip's level and lends its
 * samples to the mixer. The mixer chunk is made lazily and points straight into the clip's own
 * vector, so that buffer must stay in place while the chunk exists. Destruction and move
 * assignment therefore release the chunk before the samples go.
 */
#include "platform/audio/AudioClip.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/audio/AudioDevice.h"

namespace ct {
namespace {

std::int16_t ToPcm(float v, std::size_t& clipped) {
    // NaN and infinity become silence and are not counted as clipped.
    if (!std::isfinite(v)) v = 0;
    float scaled = v * 32767.0f;
    // Exactly full scale counts too: 1.0 scales to 32767 and raises the count although its value
    // is unchanged.
    if (scaled >= 32767.0f || scaled <= -32767.0f) {
        ++clipped;
        scaled = std::clamp(scaled, -32767.0f, 32767.0f);
    }
    return static_cast<std::int16_t>(std::lround(scaled));
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> interleavedPcm)
    : name_(std::move(name)), pcm_(std::move(interleavedPcm)) {
    if (pcm_.size() % kChannels) pcm_.pop_back();  // a half frame cannot be played
}

AudioClip AudioClip::FromStereo(std::string name, const std::vector<float>& left,
                                const std::vector<float>& right) {
    // The longer channel's extra samples are dropped.
    std::size_t frames = std::min(left.size(), right.size());
    std::vector<std::int16_t> pcm(frames * kChannels);
    std::size_t clipped = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        pcm[2 * i] = ToPcm(left[i], clipped);
        pcm[2 * i + 1] = ToPcm(right[i], clipped);
    }
    AudioClip clip(std::move(name), std::move(pcm));
    clip.clipped_ = clipped;
    return clip;
}

AudioClip AudioClip::FromMono(std::string name, const std::vector<float>& samples) {
    return FromStereo(std::move(name), samples, samples);
}

AudioClip::~AudioClip() { ReleaseChunk(); }

// Moving the vector keeps its buffer, so the chunk stays valid under its new owner; nulling the
// source's pointer prevents a second delete.
AudioClip::AudioClip(AudioClip&& other) noexcept
    : name_(std::move(other.name_)),
      pcm_(std::move(other.pcm_)),
      clipped_(other.clipped_),
      chunk_(std::exchange(other.chunk_, nullptr)) {}

AudioClip& AudioClip::operator=(AudioClip&& other) noexcept {
    if (this != &other) {
        // Must come before pcm_ is replaced, since a channel may still be reading the old samples.
        ReleaseChunk();
        name_ = std::move(other.name_);
        pcm_ = std::move(other.pcm_);
        clipped_ = other.clipped_;
        chunk_ = std::exchange(other.chunk_, nullptr);
    }
    return *this;
}

int AudioClip::PeakSample() const {
    int peak = 0;
    for (std::int16_t s : pcm_) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

float AudioClip::Rms() const {
    if (pcm_.empty()) return 0;
    double sum = 0;
    for (std::int16_t s : pcm_) sum += static_cast<double>(s) * s;
    // Samples 32767 and 0 give sqrt(0.5), about 0.707.
    return static_cast<float>(std::sqrt(sum / pcm_.size()) / 32767.0);
}

Mix_Chunk* AudioClip::Chunk() const {
    if (!chunk_ && !pcm_.empty()) {
        // The chunk borrows our samples (allocated = 0): the mixer never frees them.
        chunk_ = new Mix_Chunk{};
        chunk_->allocated = 0;
        chunk_->abuf = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(pcm_.data()));
        // Length is in bytes: one stereo frame takes 4.
        chunk_->alen = static_cast<Uint32>(pcm_.size() * sizeof(std::int16_t));
        chunk_->volume = MIX_MAX_VOLUME;
    }
    return chunk_;
}

void AudioClip::ReleaseChunk() {
    if (!chunk_) return;
    // A channel may still be mixing these samples; it must let go before they are freed.
    AudioDevice::Instance().HaltChunk(chunk_);
    delete chunk_;
    chunk_ = nullptr;
}

}  // namespace ct
