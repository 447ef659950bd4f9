#pragma once
// The vibrator of a phone's browser: the page's vibration call (navigator.vibrate) stands in for
// the phone's vibrator service at the modern API level, where the browser has that call. It
// takes lengths only, so every vibration has the device's own strength, as on a phone without
// amplitude control. The browser build's default device; a browser without the call is a
// device that cannot vibrate.
#include "platform/services/VibratorDevice.h"

namespace ct {

class BrowserVibrator final : public VibratorDevice {
public:
    static constexpr int kApiLevel = 26;

    // Asks the page whether it can vibrate at all.
    BrowserVibrator();
    explicit BrowserVibrator(bool pageCanVibrate) : canVibrate_(pageCanVibrate) {}

    bool IsAndroid() const override { return canVibrate_; }
    int ApiLevel() const override { return canVibrate_ ? kApiLevel : 0; }
    bool HasVibrator() const override { return canVibrate_; }
    bool HasAmplitudeControl() const override { return false; }
    int DefaultAmplitude() const override { return kDefaultAmplitude; }
    void Vibrate(const OneShot& shot) override;
    void VibrateWaveform(const Waveform& wave) override;

    // The browser's pattern for a waveform: on and off times starting with on, where the
    // waveform's start with off. A pattern repeats only once in the browser.
    static std::vector<int64_t> PatternOf(const Waveform& wave);

private:
    bool canVibrate_;
};

}  // namespace ct
