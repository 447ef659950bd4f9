/*
 * Picks, creates and remembers the folder that file names are resolved against. Open takes its
 * candidate from Choose and sets the root only once the folder is known to exist, so a failed call
 * leaves the earlier root in use.
 */
#include "platform/storage/DataDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"

namespace ct {

const char* DataDirectory::SystemEnv(const char* name) { return std::getenv(name); }

std::string DataDirectory::Choose(const std::string& commandLineDir, const EnvLookup& env) {
    if (!commandLineDir.empty()) return commandLineDir;
    const char* xdg = env("XDG_DATA_HOME");
    // Only an absolute path counts: /data gives /data/crosstown, while a relative or empty value
    // falls through to HOME.
    if (xdg && xdg[0] == '/') return (std::filesystem::path(xdg) / "crosstown").string();
    const char* home = env("HOME");
    if (home && *home)
        return (std::filesystem::path(home) / ".local" / "share" / "crosstown").string();
    return {};
}

bool DataDirectory::Open(const std::string& commandLineDir, const EnvLookup& env, std::string* why) {
    auto fail = [why](const std::string& reason) {
        if (why) *why = reason;
        else Log::Write(reason);
        return false;
    };
    std::string chosen = Choose(commandLineDir, env);
    if (chosen.empty()) return fail("No data directory: give --data-dir or set XDG_DATA_HOME or HOME");
    std::error_code error;
    std::filesystem::create_directories(chosen, error);
    if (error) return fail("Could not create the data directory " + chosen + ": " + error.message());
    if (!std::filesystem::is_directory(chosen, error)) return fail("The data directory " + chosen + " is not a directory");
    root_ = chosen;
    return true;
}

std::string DataDirectory::Path(std::string_view name) const {
    // While the root is empty the result is the bare name, relative to the working directory; an
    // absolute name replaces the root altogether.
    return (std::filesystem::path(root_) / name).string();
}

DataDirectory& DataDirectory::Instance() {
    static DataDirectory instance;
    return instance;
}

}  // namespace ct
