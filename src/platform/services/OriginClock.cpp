/*
 * Asks the page for its clock reading in the browser build; elsewhere every read fails with a
 * fixed reason.
 */
#include "platform/services/OriginClock.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace ct::OriginClock {

#ifdef __EMSCRIPTEN__
bool Exists() { return true; }

std::optional<double> Read(std::string& error) {
    // The page's side (Module.originClock) is in scripts/web/page/runtime.js.
    char why[256] = {};
    // The script can return only one number, so -1 marks a failure and the reason comes back
    // through the buffer, cut to fit its 256 bytes with the closing zero.
    const double seconds = EM_ASM_DOUBLE({
        var clock = Module["originClock"];
        var reading = clock ? clock.read() : {error: "the page has no clock"};
        if (reading.error) stringToUTF8(reading.error, $0, $1);
        return reading.error ? -1 : reading.seconds;
    }, why, static_cast<int>(sizeof why));
    if (seconds < 0) {
        error = why;
        return std::nullopt;
    }
    return seconds;
}
#else
bool Exists() { return false; }

std::optional<double> Read(std::string& error) {
    error = "only a page has an origin server";
    return std::nullopt;
}
#endif

}  // namespace ct::OriginClock
