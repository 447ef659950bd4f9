/*
 * Holds the one vibrator device of the run and lets a caller exchange it. Current and SetCurrent
 * both reach it through Installed, whose static is filled on first use with the browser's device
 * or with a desktop one that drops requests. The stream operators turn requests into text; the one
 * for the variant hands over to the operator of the kind it holds.
 */
#include "platform/services/VibratorDevice.h"

#include "platform/services/BrowserVibrator.h"

namespace ct {
namespace {

// This machine: no mobile operating system, no vibrator; requests are dropped.
class DesktopVibrator final : public VibratorDevice {
public:
    bool IsAndroid() const override { return false; }
    int ApiLevel() const override { return 0; }
    bool HasVibrator() const override { return false; }
    bool HasAmplitudeControl() const override { return false; }
    int DefaultAmplitude() const override { return kDefaultAmplitude; }
    void Vibrate(const OneShot&) override {}
    void VibrateWaveform(const Waveform&) override {}
};

// The device a run starts with: the page's vibration call in the browser, none elsewhere.
std::unique_ptr<VibratorDevice> PlatformVibrator() {
#ifdef __EMSCRIPTEN__
    return std::make_unique<BrowserVibrator>();
#else
    return std::make_unique<DesktopVibrator>();
#endif
}

std::unique_ptr<VibratorDevice>& Installed() {
    static std::unique_ptr<VibratorDevice> device = PlatformVibrator();
    return device;
}

}  // namespace

VibratorDevice& VibratorDevice::Current() { return *Installed(); }

std::unique_ptr<VibratorDevice> VibratorDevice::SetCurrent(std::unique_ptr<VibratorDevice> device) {
    // Null is turned into the platform's own device before the swap, so the slot is not left empty
    // for Current to dereference.
    if (!device) device = PlatformVibrator();
    std::swap(Installed(), device);
    // After the swap this is the replaced device; a caller that drops it destroys it, and
    // references Current gave to it dangle.
    return device;
}

std::ostream& operator<<(std::ostream& out, const OneShot& shot) {
    return out << "OneShot{" << shot.milliseconds << " ms, amplitude " << shot.amplitude << "}";
}

std::ostream& operator<<(std::ostream& out, const Waveform& wave) {
    out << "Waveform{";
    // Timings 0, 50 with repeat -1 print as Waveform{0, 50; repeat -1}.
    for (size_t i = 0; i < wave.timings.size(); ++i) out << (i ? ", " : "") << wave.timings[i];
    return out << "; repeat " << wave.repeat << "}";
}

std::ostream& operator<<(std::ostream& out, const VibrationRequest& request) {
    std::visit([&out](const auto& r) { out << r; }, request);
    return out;
}

}  // namespace ct
