// build/tools/level_check [MAP...]: checks maps against what the rules rely on, and the car
// models they use. A MAP is an asset path ("maps/map_02") or a map file outside the assets
// ("/tmp/map_09.json"); without any, every map of assets/maps. Prints one line per finding,
// "file: object: problem", and exits with 1 if there was any, 2 on a bad argument.
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameComponents.h"
#include "level_check/LevelCheck.h"
#include "platform/core/Log.h"
#include "platform/scene/Template.h"

int main(int argc, char** argv) {
    std::vector<std::string> maps;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::puts("usage: level_check [MAP...]   (MAP: maps/map_02 or path/to/map.json; default: every map)");
            return 0;
        }
        if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "level_check: unknown option %s\n", arg.c_str());
            return 2;
        }
        maps.push_back(arg);
    }
    ct::Log::SetEchoToStderr(false);  // the game's own log lines are not findings
    ct::RegisterAllComponents();
    ct::check::Findings findings;
    const ct::check::Setting setting = ct::check::LoadSetting(findings);
    ct::check::CheckCarModels(setting, findings);
    if (maps.empty())
        for (const ct::TemplateRef& t : ct::Template::LoadAll("maps")) maps.push_back(t->assetPath());
    for (const std::string& map : maps) ct::check::CheckMap(map, setting, findings);
    for (const auto& f : findings.items)
        std::printf("%s: %s%s%s\n", f.file.c_str(), f.object.c_str(), f.object.empty() ? "" : ": ", f.problem.c_str());
    std::printf("level_check: %zu map(s), %zu car model(s), %zu finding(s)\n", maps.size(), setting.models.size(),
                findings.items.size());
    return findings.items.empty() ? 0 : 1;
}
