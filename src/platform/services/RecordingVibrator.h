#pragma once
// A stand-in phone vibrator for tests: it reports the platform facts it was built with and
// keeps every request it receives, in order.
#include <vector>

#include "platform/services/VibratorDevice.h"

namespace ct {

class RecordingVibrator final : public VibratorDevice {
public:
    struct Traits {
        int apiLevel = 26;
        bool hasVibrator = true;
        bool hasAmplitudeControl = true;
        int defaultAmplitude = kDefaultAmplitude;
    };

    RecordingVibrator() = default;
    explicit RecordingVibrator(Traits traits) : traits_(traits) {}

    bool IsAndroid() const override { return true; }
    int ApiLevel() const override { return traits_.apiLevel; }
    bool HasVibrator() const override { return traits_.hasVibrator; }
    bool HasAmplitudeControl() const override { return traits_.hasAmplitudeControl; }
    int DefaultAmplitude() const override { return traits_.defaultAmplitude; }

    void Vibrate(const OneShot& shot) override;
    void VibrateWaveform(const Waveform& wave) override;

    // Every request received, oldest first.
    std::vector<VibrationRequest> requests;

private:
    Traits traits_;
};

}  // namespace ct
