#pragma once
// --record: writes what a windowed run's player did as a script that replays the run headless.
// Each frame's real length goes in as "frame:N frame-time S", and the pointer, wheel and keys
// as the game read them in that frame (after the window's events, before anything took the
// press), so that a replay with the same seed and start feeds the game the same input in the
// same frames and gets the same events. The file is written as the run goes and ends with a
// "quit" before the frame that was not played.
#include <cstdio>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace ct {

class InputRecorder : public FrameSystem {
public:
    // Frame times are kept to whole microseconds, so the number written is the number used.
    static double Quantize(double seconds);

    // `header` is written first, each of its lines as a comment.
    InputRecorder(const std::string& path, const std::string& header);
    ~InputRecorder() override;
    bool IsOpen() const { return file_ != nullptr; }

    // The engine tells the length of each frame before running it.
    void FrameTime(int64_t frame, double seconds);
    void PlatformEvents(World& world) override;
    // The run is over: the frame after the last one played is where the replay ends.
    void Finish(const World& world);

private:
    void Point(int64_t frame, const char* action, Vec2 screen);
    std::FILE* file_ = nullptr;
    bool held_ = false;
    Vec2 last_{-1, -1};
    bool finished_ = false;
};

}  // namespace ct
