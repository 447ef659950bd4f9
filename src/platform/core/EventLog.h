#pragma once
// Game events as JSON Lines (--events FILE): each line has "t" (game time), "frame" and
// "type", plus the event's own fields. Without a file the events are only counted (tests can
// read them back from memory).
#include <string>
#include <vector>

#include "platform/core/Json.h"

namespace ct {

class EventLog {
public:
    static bool Open(const std::string& path);
    static void Close();
    static void Emit(const std::string& type, Json fields = Json::object());
    // Tests and tools that watch a game in their own process.
    static void StartCapture();
    static std::vector<Json> Captured();
    static std::vector<Json> CapturedOfType(const std::string& type);
    // The events captured since the first `first` ones: a watcher reads only what is new.
    static std::vector<Json> CapturedFrom(size_t first);
};

}  // namespace ct
