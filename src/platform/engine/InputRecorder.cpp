/*
 * Turns each frame's input state into script lines that InputScript can parse, written as the run
 * goes. FrameTime gives the length of a frame, PlatformEvents compares the pointer with held_ and
 * last_ from earlier frames to choose the lines, and Finish closes the script with one quit. When
 * the file could not be opened, these calls do nothing.
 */
#include "platform/engine/InputRecorder.h"

#include <cmath>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/engine/InputScript.h"
#include "platform/input/Input.h"

namespace ct {

// A frame of 1/60 s becomes 0.016667, which "%.6f" in FrameTime prints without further rounding.
double InputRecorder::Quantize(double seconds) { return std::round(seconds * 1e6) / 1e6; }

InputRecorder::InputRecorder(const std::string& path, const std::string& header) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        LogLine("Cannot write the recording ", path);
        return;
    }
    std::istringstream lines(header);
    for (std::string line; std::getline(lines, line);) std::fprintf(file_, "# %s\n", line.c_str());
}

InputRecorder::~InputRecorder() {
    if (file_) std::fclose(file_);
}

void InputRecorder::FrameTime(int64_t frame, double seconds) {
    if (file_) std::fprintf(file_, "frame:%lld frame-time %.6f\n", static_cast<long long>(frame), seconds);
}

// Does not check file_ itself, so callers must. last_ keeps the window position, not the converted
// one, because PlatformEvents compares it with the mouse.
void InputRecorder::Point(int64_t frame, const char* action, Vec2 screen) {
    const Vec2 p = ToReferencePixels(screen);
    std::fprintf(file_, "frame:%lld %s %.3f %.3f\n", static_cast<long long>(frame), action, p.x, p.y);
    last_ = screen;
}

void InputRecorder::PlatformEvents(World& world) {
    if (!file_) return;
    // The count still stands at the previous frame in this phase, hence the +1.
    const int64_t frame = world.time().frameCount() + 1;
    const Vec2 at = Input::mousePosition();
    const bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0), held = Input::GetMouseButton(0);
    const float wheel = Input::mouseScrollDelta();
    // Where the pointer is only matters while it presses or scrolls.
    const bool pointerUsed = down || up || held || wheel != 0;
    // A press or release line carries its own place, so a separate move is written only for a drag
    // or scroll.
    if (pointerUsed && at != last_ && !down && !up) Point(frame, "move-screen", at);
    if (up && down) {
        // Both in one frame: held before means it came up first and went down again.
        if (held_) {
            Point(frame, "release-screen", at);
            Point(frame, "press-screen", at);
        } else {
            Point(frame, "press-screen", at);
            Point(frame, "release-screen", at);
        }
    } else if (down) {
        Point(frame, "press-screen", at);
    } else if (up) {
        Point(frame, "release-screen", at);
    }
    if (wheel != 0) std::fprintf(file_, "frame:%lld wheel %g\n", static_cast<long long>(frame), wheel);
    for (const std::string& key : Input::KeysDown())
        std::fprintf(file_, "frame:%lld key %s\n", static_cast<long long>(frame), key.c_str());
    held_ = held;
    // A run that crashes keeps what was played up to here.
    if (pointerUsed || !Input::KeysDown().empty()) std::fflush(file_);
}

void InputRecorder::Finish(const World& world) {
    if (!file_ || finished_) return;
    finished_ = true;
    std::fprintf(file_, "frame:%lld quit\n", static_cast<long long>(world.time().frameCount() + 1));
    std::fflush(file_);
}

}  // namespace ct
