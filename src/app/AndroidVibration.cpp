#include "app/AndroidVibration.h"

#include "platform/core/EventLog.h"
#include "platform/core/Log.h"
#include "platform/services/VibratorDevice.h"

namespace ct {

void AndroidVibration::Initialise() {
    // Forget what an earlier set-up found: a device that is gone must not be called again.
    s_Vibrator = nullptr;
    s_VibrationEffectClass = nullptr;
    s_DefaultAmplitude = 0;
    s_HasAmplitudeControl = false;
    s_HasVibrator = false;
    s_UseModernAPI = false;

    VibratorDevice& device = VibratorDevice::Current();
    if (!device.IsAndroid()) {
        Log::Write("Vibration is unavailable: the platform is not Android.");
        return;
    }

    s_UseModernAPI = device.ApiLevel() >= k_ModernAPIVersion;
    s_Vibrator = &device;
    s_HasVibrator = device.HasVibrator();

    if (s_UseModernAPI) {
        s_VibrationEffectClass = &device;
        s_DefaultAmplitude = device.DefaultAmplitude();
        s_HasAmplitudeControl = device.HasAmplitudeControl();
        Log::Write("Device is using Modern API.");
    } else {
        Log::Write("Device is not using the Modern API.");
    }
}

bool AndroidVibration::CanVibrate() {
    // Older devices have a vibrator but not the effects we build, so they stay still.
    if (vibrations_disabled || !s_UseModernAPI || !s_Vibrator || !s_VibrationEffectClass) return false;
    // The handle is kept from the set-up; a device swapped out since then (tests do that) is
    // gone, and calling it would touch freed memory.
    return s_Vibrator == &VibratorDevice::Current();
}

void AndroidVibration::CreateOneShot(int64_t duration, int amplitude) {
    // Every request the player's setting lets through is an event, whether or not this device
    // can vibrate ("felt"): it tells what a phone would have done. The pattern is written as a
    // waveform's is: off and on times in milliseconds, starting with off.
    if (vibrations_disabled) return;
    EventLog::Emit("vibration", {{"kind", "one_shot"}, {"pattern", Json::array({0, duration})},
                                 {"amplitude", amplitude}, {"felt", CanVibrate()}});
    if (!CanVibrate()) return;
    if (amplitude == -1) amplitude = s_DefaultAmplitude;
    s_Vibrator->Vibrate(OneShot{duration, amplitude});
}

void AndroidVibration::CreateWaveform(const std::vector<int64_t>& timings, int repeat) {
    if (vibrations_disabled) return;
    EventLog::Emit("vibration", {{"kind", "waveform"}, {"pattern", timings}, {"repeat", repeat}, {"felt", CanVibrate()}});
    if (!CanVibrate()) return;
    s_Vibrator->VibrateWaveform(Waveform{timings, repeat});
}

}  // namespace ct
