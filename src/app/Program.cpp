#include "app/Program.h"

namespace ct {
int RunProgram(int, char**) { return 0; }
}  // namespace ct
