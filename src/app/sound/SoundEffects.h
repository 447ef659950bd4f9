#pragma once
// The game's short sounds: UI taps, purchase answers, the car's start and stop, the
// penalty horns, the clock, the coin and the level's victory jingle.
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/SampleBuffer.h"

namespace ct {

class SoundEffects {
public:
    // "tap1", "tap2", "tap3", "error", "success", "not_allowed", "wind_opened", "wind_closed",
    // "bonus", "bad1", "bad2", "ticking", "victory".
    static const std::vector<std::string>& Names();
    // The rendered, levelled sound; an empty buffer for a name not in Names().
    static SampleBuffer Render(std::string_view name);
};

}  // namespace ct
