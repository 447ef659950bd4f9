#pragma once
// The background music: light, looping songs written for the game with the sequencer.
// Each is rendered on demand (a few tenths of a second) as one seamless loop.
#include <string>
#include <vector>

#include "platform/audio/SampleBuffer.h"

namespace ct {

class SongBook {
public:
    static const std::vector<std::string>& Names();
    // The song of that index in Names(); an empty buffer for an index out of range.
    static SampleBuffer Render(int index);

    // A laid-back swung groove in F: keys, walking bass, brushed drums, a mellow lead.
    static SampleBuffer CityGroove();
    // A bright drive in G: plucked arpeggios, pumping bass, a chorus with bells.
    static SampleBuffer SunnyDrive();
};

}  // namespace ct
