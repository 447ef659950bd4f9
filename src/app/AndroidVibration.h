#pragma once
// Haptic feedback through the phone's vibrator. Set up once when the app loads; afterwards the
// game asks for one-shots and patterns with durations and strengths. Devices below API level 26
// lack the effect interface, so they never vibrate (and the settings hide the switch there);
// on this desktop build the device reports "not Android" and every request is dropped.
#include <cstdint>
#include <vector>

namespace ct {

class VibratorDevice;

class AndroidVibration {
public:
    AndroidVibration() = delete;

    static constexpr int k_ModernAPIVersion = 26;

    // The player's "vibrations" setting, inverted: true ignores every request.
    static inline bool vibrations_disabled = false;
    // API level 26 or higher: the one-shot and waveform effects exist.
    static inline bool s_UseModernAPI = false;

    // Reads the device once. Running it again starts from scratch (a newly installed device).
    static void Initialise();

    // duration in milliseconds; amplitude 1..255, or -1 for the device's default strength.
    static void CreateOneShot(int64_t duration, int amplitude);
    // Alternating off and on times in milliseconds, starting with off; repeat is the index to
    // loop from, -1 to play once.
    static void CreateWaveform(const std::vector<int64_t>& timings, int repeat);

private:
    static inline VibratorDevice* s_Vibrator = nullptr;
    // The device that builds the effects; only set with the modern interface.
    static inline VibratorDevice* s_VibrationEffectClass = nullptr;
    static inline int s_DefaultAmplitude = 0;
    static inline bool s_HasAmplitudeControl = false;
    static inline bool s_HasVibrator = false;

    static bool CanVibrate();
};

}  // namespace ct
