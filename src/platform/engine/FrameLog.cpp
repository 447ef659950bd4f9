/*
 * Keeps one C stream, null until Open succeeds and again after Close, and appends one row to it
 * per Write; without a stream Write does nothing.
 */
#include "platform/engine/FrameLog.h"

namespace ct {

const char* FrameLog::Header() {
    return "frame\ttime\tinterval\tevents\tscenes\tstarts\tphysics\tupdates\troutines\tdraw\tpresent\tremovals\twait"
           "\tbatches\tstill";
}

FrameLog::~FrameLog() { Close(); }

bool FrameLog::Open(const std::string& path) {
    // An earlier log is closed first, so a failed open leaves no log.
    Close();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) return false;
    // Whole lines reach the file in large pieces, without costing the frames a write each.
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
    std::fprintf(file_, "%s\n", Header());
    return true;
}

void FrameLog::Write(const FrameLogRecord& r) {
    if (!file_) return;
    const FramePhaseTimes& p = r.phases;
    // The values must follow Header's column order: two swapped times would still compile and
    // print.
    std::fprintf(file_, "%lld\t%.4f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%d\t%d\n",
                 static_cast<long long>(r.frame), r.gameTime, r.intervalMs, p.events, p.scenes, p.starts, p.physics,
                 p.updates, p.routines, r.drawMs, r.presentMs, p.removals, r.waitMs, r.batches, r.still);
}

void FrameLog::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

}  // namespace ct
