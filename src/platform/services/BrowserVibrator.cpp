#include "platform/services/BrowserVibrator.h"

#include <algorithm>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace ct {
namespace {

// Hands the pattern to the page. Browsers refuse to vibrate before the player's first touch;
// the request is dropped then, as the game expects of a vibrator.
void VibratePage(const std::vector<int64_t>& pattern) {
#ifdef __EMSCRIPTEN__
    std::vector<double> times(pattern.begin(), pattern.end());
    EM_ASM({
        var pattern = [];
        for (var i = 0; i < $1; ++i) pattern.push(HEAPF64[($0 >> 3) + i]);
        try { navigator.vibrate(pattern); } catch (e) {}
    }, times.data(), static_cast<int>(times.size()));
#else
    (void)pattern;
#endif
}

bool PageCanVibrate() {
#ifdef __EMSCRIPTEN__
    return EM_ASM_INT({ return typeof navigator.vibrate === 'function' ? 1 : 0; }) != 0;
#else
    return false;
#endif
}

}  // namespace

BrowserVibrator::BrowserVibrator() : canVibrate_(PageCanVibrate()) {}

void BrowserVibrator::Vibrate(const OneShot& shot) {
    if (canVibrate_ && shot.milliseconds > 0) VibratePage({shot.milliseconds});
}

void BrowserVibrator::VibrateWaveform(const Waveform& wave) {
    if (!canVibrate_) return;
    std::vector<int64_t> pattern = PatternOf(wave);
    if (!pattern.empty()) VibratePage(pattern);
}

std::vector<int64_t> BrowserVibrator::PatternOf(const Waveform& wave) {
    std::vector<int64_t> pattern;
    // A first pause becomes a vibration of no length followed by that pause.
    if (!wave.timings.empty() && wave.timings[0] > 0) pattern.push_back(0);
    for (size_t i = 0; i < wave.timings.size(); ++i)
        if (i > 0 || wave.timings[i] > 0) pattern.push_back(std::max<int64_t>(0, wave.timings[i]));
    return pattern;
}

}  // namespace ct
