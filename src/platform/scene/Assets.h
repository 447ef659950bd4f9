#pragma once
// The authored data folder. Built into the program as the source tree's assets/ folder;
// the environment variable CROSSTOWN_ASSETS points elsewhere (an installed copy, tests).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ct {

struct Assets {
    static const std::string& Root();
    static void SetRoot(std::string root);
    // Whether a name from data stays inside the assets folder: relative, no ".." step, no NUL.
    // Template, scene and sprite names are data, so "../outside/evil" or "/etc/passwd" must
    // never reach the file system.
    static bool IsInside(std::string_view relative);
    // The file a template name from data stands for ("NewCars/car_01" → "NewCars/car_01.json"),
    // or nothing when that file would lie outside the assets folder.
    static std::optional<std::string> TemplateFile(const std::string& name);
    // "NewCars/car_01.json" → the full path inside the asset folder (for a name that is not
    // inside, a path that names nothing).
    static std::string Path(const std::string& relative);
    // The name used in messages: "assets/NewCars/car_01.json".
    static std::string DisplayName(const std::string& relative);
    static std::optional<std::string> ReadText(const std::string& relative);
    // Files of a folder with the given extension, sorted by name (relative paths).
    static std::vector<std::string> List(const std::string& folder, const std::string& extension);
};

}  // namespace ct
