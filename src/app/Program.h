#pragma once
// The crosstown program: command line, start-up, the main loop, clean exit.
namespace ct {
int RunProgram(int argc, char** argv);
}
