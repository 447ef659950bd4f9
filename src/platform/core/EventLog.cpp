/*
 * Builds one JSON object per event and hands it to a file, to a list in memory, or to both. The
 * two outputs switch on separately and share one process-wide state. Opening a file closes the
 * previous one first, and captured events stay until the next capture starts.
 */
#include "platform/core/EventLog.h"

#include <cmath>
#include <cstdio>

#include "platform/core/World.h"

namespace ct {
namespace {
struct State {
    std::FILE* file = nullptr;
    bool capturing = false;
    std::vector<Json> captured;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

bool EventLog::Open(const std::string& path) {
    Close();
    S().file = std::fopen(path.c_str(), "w");
    return S().file != nullptr;
}

void EventLog::Close() {
    if (S().file) std::fclose(S().file);
    S().file = nullptr;
}

void EventLog::Emit(const std::string& type, Json fields) {
    State& s = S();
    // With neither output on, the event is dropped before the world is asked for its clock.
    if (!s.file && !s.capturing) return;
    Json line = Json::object();
    if (World::HasCurrent()) {
        // Rounded so that two runs print the same text.
        double t = World::Current().time().time();
        line["t"] = std::round(t * 10000.0) / 10000.0;
        line["frame"] = World::Current().frameCount();
    } else {
        line["t"] = 0;
        line["frame"] = 0;
    }
    line["type"] = type;
    // Copied last, so an event field named t, frame or type replaces the standard one.
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    if (s.capturing) s.captured.push_back(line);
    if (s.file) {
        std::string text = line.dump();
        std::fwrite(text.data(), 1, text.size(), s.file);
        std::fputc('\n', s.file);
        // Flushed per event, so the lines written so far survive a crash of the game.
        std::fflush(s.file);
    }
}

void EventLog::StartCapture() {
    S().capturing = true;
    S().captured.clear();
}

std::vector<Json> EventLog::Captured() { return S().captured; }

std::vector<Json> EventLog::CapturedOfType(const std::string& type) {
    std::vector<Json> out;
    for (const Json& j : S().captured)
        if (j.value("type", "") == type) out.push_back(j);
    return out;
}

std::vector<Json> EventLog::CapturedFrom(size_t first) {
    const std::vector<Json>& all = S().captured;
    if (first >= all.size()) return {};
    // With five captured and first at 3, the last two are returned.
    return {all.begin() + static_cast<std::ptrdiff_t>(first), all.end()};
}

}  // namespace ct
