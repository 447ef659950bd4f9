#pragma once
// The directory where the player's files live (preferences, save file, log): the --data-dir
// value when given, else $XDG_DATA_HOME/crosstown, else ~/.local/share/crosstown.
#include <functional>
#include <string>
#include <string_view>

namespace ct {

class DataDirectory {
public:
    // Reads an environment variable; nullptr when unset. Tests pass their own table.
    using EnvLookup = std::function<const char*(const char*)>;
    static const char* SystemEnv(const char* name);

    // Which directory to use, without touching the disk; empty when there is no way to tell
    // (no --data-dir, no usable XDG_DATA_HOME and no HOME). An empty or relative XDG_DATA_HOME
    // is ignored, as the XDG rules say.
    static std::string Choose(const std::string& commandLineDir, const EnvLookup& env = SystemEnv);

    DataDirectory() = default;
    explicit DataDirectory(std::string root) : root_(std::move(root)) {}

    // Chooses the directory and creates it with its parents when missing. Returns false when
    // none can be chosen or created, with the reason in *why (logged when why is null); Root()
    // stays as it was then.
    bool Open(const std::string& commandLineDir, const EnvLookup& env = SystemEnv, std::string* why = nullptr);

    const std::string& Root() const { return root_; }
    // A file inside the directory: Path("prefs.json").
    std::string Path(std::string_view name) const;

    // The directory of this run, opened by the start-up code.
    static DataDirectory& Instance();

private:
    std::string root_;
};

}  // namespace ct
