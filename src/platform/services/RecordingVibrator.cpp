/*
 * Appends both kinds of request to one list, preserving their shared order.
 */
#include "platform/services/RecordingVibrator.h"

namespace ct {

void RecordingVibrator::Vibrate(const OneShot& shot) { requests.emplace_back(shot); }

void RecordingVibrator::VibrateWaveform(const Waveform& wave) { requests.emplace_back(wave); }

}  // namespace ct
