#pragma once
// The game's command line (tests and tools rely on it):
//   crosstown [--data-dir DIR] [--seed N] [--start SCENE] [--ads simulated|off]
//             [--headless] [--run-for SECONDS] [--script FILE] [--events FILE] [--log FILE]
//             [--frame-log FILE] [--screenshot SECONDS:FILE.png]... [--dump-save FILE] [--record FILE]
//             [--help] [--version]
// Times (--run-for, --screenshot) are game seconds, frame:N or real:SECONDS (Moment.h).
// Values follow their option as the next argument or after '=' (--seed=7). Every option but
// --screenshot may be given once.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Moment.h"
#include "platform/services/AdMode.h"

namespace ct {

struct ScreenshotRequest {
    Moment when;        // the frame to save: game seconds, frame:N or real:SECONDS
    std::string file;   // a .png path
    bool operator==(const ScreenshotRequest&) const = default;
};

struct Options {
    std::string dataDir;                // empty: the default data directory
    std::optional<uint64_t> seed;       // empty: seed from the clock
    std::string startScene = "splash";  // splash, gameload, menu or main
    int startLevel = 0;                 // with main: the 1-based level K of main:K
    AdMode ads = AdMode::Simulated;
    bool headless = false;
    std::optional<Moment> runFor;       // game seconds (> 0), frame:N or real:SECONDS
    std::string scriptFile;
    std::string eventsFile;
    std::string logFile;                // empty: log.txt in the data directory
    std::string frameLogFile;           // empty: no frame log
    std::vector<ScreenshotRequest> screenshots;
    std::string dumpSaveFile;
    std::string recordFile;             // --record: the player's presses, to replay the run
    bool help = false;
    bool version = false;
};

class CommandLine {
public:
    // Parses the arguments after the program name. On a bad argument returns nothing and sets
    // error to one line naming it; the caller prints it and exits with status 2.
    static std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error);
    static std::optional<Options> Parse(int argc, const char* const* argv, std::string& error);

    // The text of --help.
    static std::string UsageText();
    // The text of --version.
    static std::string VersionText();
};

}  // namespace ct
