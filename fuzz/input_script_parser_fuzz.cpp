// The input script parser takes whatever text --script names: a list of actions at moments a
// run can reach, or one error naming the line.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/engine/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ct;
    ParsedScript script;
    const auto error = InputScript::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt", script);
    if (error) {
        if (error->rfind("fuzz.txt:", 0) != 0) std::abort();
        return 0;
    }
    for (const ScriptAction& a : script.actions) {
        const double v = a.when.value;
        if (!std::isfinite(v) || v < 0) std::abort();
        if (a.when.clock == Moment::Clock::Frame && (v < 1 || std::floor(v) != v)) std::abort();
        if (!std::isfinite(a.point.x) || !std::isfinite(a.point.y)) std::abort();
    }
    for (const auto& [frame, seconds] : script.frameTimes)
        if (frame < 1 || !std::isfinite(seconds) || seconds < 0) std::abort();
    InputScript run(std::move(script));  // the script as a run holds it
    return 0;
}
