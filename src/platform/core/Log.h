#pragma once
// The development log: plain text lines, no levels. Every line goes to stderr and, once a
// data directory is known, to log.txt inside it.
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace ct {

class Log {
public:
    // Writes one line (a trailing newline is added).
    static void Write(std::string_view line);

    // Opens the log file; lines written before it was opened are copied into it.
    static bool OpenFile(const std::string& path);
    static void CloseFile();

    // stderr output can be silenced (tests); the file and the capture still get every line.
    static void SetEchoToStderr(bool on);

    // Tests read back what was logged.
    static void StartCapture();
    static std::vector<std::string> StopCapture();
    static const std::vector<std::string>& Captured();
    static bool CapturedContains(std::string_view fragment);
};

// Builds a line from pieces: LogLine("Changing values for map #", i);
template <class... Parts>
void LogLine(const Parts&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    Log::Write(out.str());
}

}  // namespace ct
