#pragma once
// The device vibrator, as the game's vibration wrapper sees it. On a phone this would be the
// operating system's vibrator service; this machine has none, so the default device reports
// "not Android" and the wrapper's rules for that case apply. In the browser the default device
// is the page's vibration call (BrowserVibrator). Tests install a device of their
// own (see RecordingVibrator) with an API level and a record of what was asked.
#include <cstdint>
#include <memory>
#include <ostream>
#include <variant>
#include <vector>

namespace ct {

// One vibration of a fixed length. amplitude is 1..255, or the device's default amplitude.
struct OneShot {
    int64_t milliseconds = 0;
    int amplitude = 0;
    bool operator==(const OneShot&) const = default;
};

// A pattern of alternating off and on times (starting with off), in milliseconds; repeat is the
// index to loop from, or -1 to play it once.
struct Waveform {
    std::vector<int64_t> timings;
    int repeat = -1;
    bool operator==(const Waveform&) const = default;
};

using VibrationRequest = std::variant<OneShot, Waveform>;

std::ostream& operator<<(std::ostream& out, const OneShot& shot);
std::ostream& operator<<(std::ostream& out, const Waveform& wave);
std::ostream& operator<<(std::ostream& out, const VibrationRequest& request);

class VibratorDevice {
public:
    // The platform's value for "use the device's own strength".
    static constexpr int kDefaultAmplitude = -1;

    virtual ~VibratorDevice() = default;

    virtual bool IsAndroid() const = 0;
    // The operating system's API level; 0 when not Android.
    virtual int ApiLevel() const = 0;
    virtual bool HasVibrator() const = 0;
    virtual bool HasAmplitudeControl() const = 0;
    virtual int DefaultAmplitude() const = 0;

    virtual void Vibrate(const OneShot& shot) = 0;
    virtual void VibrateWaveform(const Waveform& wave) = 0;

    // The device of this run: the desktop one unless a test installed another.
    static VibratorDevice& Current();
    // Installs a device and returns the one it replaces; nullptr puts the platform's own device back.
    static std::unique_ptr<VibratorDevice> SetCurrent(std::unique_ptr<VibratorDevice> device);
};

}  // namespace ct
