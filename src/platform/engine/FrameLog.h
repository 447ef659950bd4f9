#pragma once
// --frame-log: one tab-separated line per frame with the real time since the previous frame
// and what each phase of the frame took, all in milliseconds, under a header line naming the
// columns. "draw" is the render phase less the sleep that holds 60 frames per second; "present"
// (part of draw) is SDL's present; "wait" is all the sleeping of the frame; "batches" counts
// the geometry calls of the drawing (0 when the frame was not drawn); "still" the world drawables
// that came from the still picture of the map.
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/core/World.h"

namespace ct {

struct FrameLogRecord {
    int64_t frame = 0;
    double gameTime = 0;
    double intervalMs = 0;
    FramePhaseTimes phases;
    double drawMs = 0;
    double presentMs = 0;
    double waitMs = 0;
    int batches = 0;
    int still = 0;
};

class FrameLog {
public:
    static const char* Header();
    FrameLog() = default;
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    bool Open(const std::string& path);
    bool IsOpen() const { return file_ != nullptr; }
    void Write(const FrameLogRecord& record);
    void Close();

private:
    std::FILE* file_ = nullptr;
};

}  // namespace ct
