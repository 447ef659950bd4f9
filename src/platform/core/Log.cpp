/*
 * Passes each line to stderr, to a file and to a capture list, as far as each is switched on, with
 * one mutex around the shared state. While no file is open, lines wait in a bounded backlog, which
 * OpenFile writes out before any newer line can reach the file.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>

namespace ct {
namespace {
struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool echo = true;
    bool capturing = false;
    std::vector<std::string> captured;
    std::vector<std::string> early;  // lines written before the file was opened
};
// Built on the first call, so code that logs while globals are still being constructed finds it
// ready.
LogState& State() {
    static LogState state;
    return state;
}
}  // namespace

void Log::Write(std::string_view line) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.echo) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (s.file) {
        std::fwrite(line.data(), 1, line.size(), s.file);
        std::fputc('\n', s.file);
        // Flushed line by line, so that the last lines before a crash are not left in the buffer.
        std::fflush(s.file);
    } else if (s.early.size() < 10000) {
        // Also used again after CloseFile. Once 10000 lines wait, the oldest are kept and newer
        // ones are left out.
        s.early.emplace_back(line);
    }
    if (s.capturing) s.captured.emplace_back(line);
}

bool Log::OpenFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    // Appends to what an earlier run wrote. On failure the backlog stays, for a later OpenFile to
    // write.
    s.file = std::fopen(path.c_str(), "a");
    if (!s.file) return false;
    for (const std::string& line : s.early) {
        std::fwrite(line.data(), 1, line.size(), s.file);
        std::fputc('\n', s.file);
    }
    s.early.clear();
    std::fflush(s.file);
    return true;
}

void Log::CloseFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

void Log::SetEchoToStderr(bool on) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = on;
}

void Log::StartCapture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.capturing = true;
    s.captured.clear();
}

std::vector<std::string> Log::StopCapture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.capturing = false;
    return std::move(s.captured);
}

const std::vector<std::string>& Log::Captured() { return State().captured; }

bool Log::CapturedContains(std::string_view fragment) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    for (const std::string& line : s.captured)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace ct
