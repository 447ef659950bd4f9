/*
 * Turns relative asset names into paths under one root folder, and reads or lists what is there.
 * Reading, listing and path building all go through FullPath, which refuses a name that IsInside
 * rejects before adding the root.
 */
#include "platform/scene/Assets.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace ct {
namespace {
// The root is chosen once, on first use: a non-empty environment variable, then the built-in
// folder, then "assets" relative to the working directory. SetRoot later overwrites this same
// string.
std::string& RootStorage() {
    static std::string root = [] {
        if (const char* env = std::getenv("CROSSTOWN_ASSETS"); env && *env) return std::string(env);
#ifdef CROSSTOWN_ASSET_DIR
        return std::string(CROSSTOWN_ASSET_DIR);
#else
        return std::string("assets");
#endif
    }();
    return root;
}

// The one place a name is checked before it reaches the file system.
std::optional<std::string> FullPath(const std::string& relative) {
    if (!Assets::IsInside(relative)) return std::nullopt;
    return Assets::Root() + "/" + relative;
}
}  // namespace

const std::string& Assets::Root() { return RootStorage(); }
void Assets::SetRoot(std::string root) { RootStorage() = std::move(root); }

bool Assets::IsInside(std::string_view relative) {
    if (relative.empty() || relative.front() == '/' || relative.find('\0') != std::string_view::npos) return false;
    // Compares whole steps between slashes: "a/../b" fails at its second step, while "a..b" passes
    // as an ordinary name.
    while (!relative.empty()) {
        const size_t slash = relative.find('/');
        if (relative.substr(0, slash) == "..") return false;
        if (slash == std::string_view::npos) break;
        relative.remove_prefix(slash + 1);
    }
    return true;
}

std::optional<std::string> Assets::TemplateFile(const std::string& name) {
    std::string relative = name + ".json";
    if (!IsInside(relative)) return std::nullopt;
    return relative;
}

std::string Assets::Path(const std::string& relative) {
    // An empty name opens nothing: the callers then report the file as missing.
    return FullPath(relative).value_or(std::string());
}

std::string Assets::DisplayName(const std::string& relative) { return "assets/" + relative; }

std::optional<std::string> Assets::ReadText(const std::string& relative) {
    const std::optional<std::string> path = FullPath(relative);
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    // An empty file yields an empty string, which callers can tell apart from the nullopt of a
    // file that did not open.
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Assets::List(const std::string& folder, const std::string& extension) {
    std::vector<std::string> out;
    const std::optional<std::string> path = FullPath(folder);
    if (!path) return out;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(*path, ec)) {
        if (!entry.is_regular_file()) continue;
        // The extension is compared with its dot, as in ".json". The folder is put back in front
        // so that the result can go straight to ReadText.
        if (entry.path().extension() == extension) out.push_back(folder + "/" + entry.path().filename().string());
    }
    // Directory order is unspecified, so sorting keeps the result the same between runs.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace ct
