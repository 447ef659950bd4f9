#pragma once
// The crosstown program: command line, start-up, the main loop, clean exit.
#include <optional>
#include <string>

namespace ct {

class Engine;
struct Options;

int RunProgram(int argc, char** argv);

// Opens the first scene of a run. "menu" and "main" (level options.startLevel, with the save as
// it is) get the game manager that the loading scene would have woken. Returns an error line
// for a level that does not exist.
std::optional<std::string> StartScene(Engine& engine, const Options& options);

}  // namespace ct
