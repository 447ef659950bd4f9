// The input script parser takes whatever text --script names: a list of actions in time order,
// or one error naming the line.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ct;
    std::vector<ScriptAction> actions;
    const auto error = InputScript::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt", actions);
    if (error) return error->rfind("fuzz.txt:", 0) == 0 ? 0 : (std::abort(), 0);
    for (size_t i = 0; i < actions.size(); ++i) {
        const ScriptAction& a = actions[i];
        if (!(a.time >= 0) || !std::isfinite(a.time) || (i > 0 && actions[i - 1].time > a.time)) std::abort();
    }
    return 0;
}
