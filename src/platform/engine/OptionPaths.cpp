/*
 * Checks the paths given on the command line before anything uses them, and turns the first
 * failure into one line of text. Check goes through the options in a fixed order and returns at
 * the first problem, so a later bad path shows only once the earlier one is mended. Nothing is
 * created or opened here: the tests only ask the file system. Queries that take an error_code do
 * not throw on a file system error; they answer false, which ends as a refusal or a look at the
 * parent folders.
 */
#include "platform/engine/OptionPaths.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/core/Escape.h"

namespace ct {
namespace {

namespace fs = std::filesystem;

std::string Shown(const std::string& path) { return "'" + EscapedForLine(path) + "'"; }

// The folder a file will be made in, as written ("shot.png" is in ".").
fs::path FolderOf(const std::string& file) {
    // "out/shot.png" gives "out"; a bare "shot.png" has an empty parent, which is_directory would
    // reject, hence ".".
    fs::path folder = fs::path(file).parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// Making a file in a folder needs both write and search permission on it, so W_OK alone would not
// do.
bool WritableFolder(const fs::path& folder) {
    std::error_code ec;
    return fs::is_directory(folder, ec) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// A file the run will create or replace.
std::optional<std::string> CheckOutput(const char* option, const std::string& file) {
    std::error_code ec;
    const fs::path folder = FolderOf(file);
    // Tested apart from the permission, so that a missing folder gets its own message.
    if (!fs::is_directory(folder, ec))
        return "crosstown: " + std::string(option) + ": no folder " + Shown(folder.string()) + " for " + Shown(file);
    if (!WritableFolder(folder))
        return "crosstown: " + std::string(option) + ": cannot write in " + Shown(folder.string());
    if (fs::is_directory(file, ec)) return "crosstown: " + std::string(option) + ": " + Shown(file) + " is a folder";
    return std::nullopt;
}

std::optional<std::string> CheckDataDir(const std::string& dir) {
    std::error_code ec;
    if (fs::exists(dir, ec)) {
        if (!fs::is_directory(dir, ec)) return "crosstown: --data-dir: " + Shown(dir) + " is not a folder";
        if (!WritableFolder(dir)) return "crosstown: --data-dir: cannot write in " + Shown(dir);
        return std::nullopt;
    }
    // It will be made with its parents: the nearest one that exists must be a folder we may
    // write in.
    fs::path up = fs::absolute(dir, ec).parent_path();
    while (!up.empty() && !fs::exists(up, ec) && up != up.root_path()) up = up.parent_path();
    // For /home/p/saves/a with only /home/p there, the walk stops at /home/p. A plain file in the
    // way also stops it and is refused here, since it is no folder.
    if (!WritableFolder(up))
        return "crosstown: --data-dir: cannot make " + Shown(dir) + " (" + Shown(up.string()) + " is not a folder we may write in)";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> OptionPaths::Check(const Options& options) {
    std::error_code ec;
    // An empty string means the option was not given.
    if (!options.scriptFile.empty()) {
        if (!fs::is_regular_file(options.scriptFile, ec))
            return "crosstown: --script: " + Shown(options.scriptFile) + " is not a file";
        if (::access(options.scriptFile.c_str(), R_OK) != 0)
            return "crosstown: --script: cannot read " + Shown(options.scriptFile);
    }
    if (!options.dataDir.empty())
        if (auto problem = CheckDataDir(options.dataDir)) return problem;
    if (!options.eventsFile.empty())
        if (auto problem = CheckOutput("--events", options.eventsFile)) return problem;
    if (!options.logFile.empty())
        if (auto problem = CheckOutput("--log", options.logFile)) return problem;
    if (!options.recordFile.empty())
        if (auto problem = CheckOutput("--record", options.recordFile)) return problem;
    for (const ScreenshotRequest& shot : options.screenshots)
        if (auto problem = CheckOutput("--screenshot", shot.file)) return problem;
    return std::nullopt;
}

}  // namespace ct
