#pragma once
// What the files and folders named on the command line must be before a run reads or writes
// anything: a script that is a readable file, outputs (--events, --log, --screenshot, --record) whose
// folder exists and can be written, a --data-dir that is a folder or can become one. A run
// with a bad path stops at once with one line naming the option, before the data directory,
// the log or the player's files are touched.
#include <optional>
#include <string>

#include "platform/engine/CommandLine.h"

namespace ct {

class OptionPaths {
public:
    // The first problem, as one line starting "crosstown: --option", or nothing.
    static std::optional<std::string> Check(const Options& options);
};

}  // namespace ct
