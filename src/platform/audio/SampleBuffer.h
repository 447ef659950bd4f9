#pragma once
// A stereo float buffer at 44.1 kHz that the synthesiser mixes into.
// With wrap on, sound written past the end comes back in at the start, so a song's last
// notes ring into its first bar and the song loops without a seam.
#include <cmath>
#include <cstddef>
#include <vector>

namespace ct {

struct SampleBuffer {
    static constexpr int kSampleRate = 44100;

    std::vector<float> left;
    std::vector<float> right;
    bool wrap = false;

    SampleBuffer() = default;
    explicit SampleBuffer(float seconds, bool wrapAround = false)
        : left(static_cast<std::size_t>(std::lround(seconds * kSampleRate))),
          right(left.size()),
          wrap(wrapAround) {}

    std::size_t Frames() const { return left.size(); }
    float Seconds() const { return static_cast<float>(Frames()) / kSampleRate; }

    // Adds one frame; past the end it wraps or is dropped.
    void Add(std::size_t frame, float l, float r) {
        if (frame >= left.size()) {
            if (!wrap || left.empty()) return;
            frame %= left.size();
        }
        left[frame] += l;
        right[frame] += r;
    }
};

}  // namespace ct
