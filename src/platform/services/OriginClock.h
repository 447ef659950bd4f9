#pragma once
// The network time of the browser build. A page cannot send UDP, so there the time comes from
// the page's own server instead: the Date header of its answer to a request for the page's
// address (HEAD, never from a cache), given up after one second like the desktop's request. The
// page asks as it starts and again at each reading, so a reading is the newest answer moved on
// by the time since it came (a steady clock, which the player's clock settings do not move); a
// newest request that failed gives no time. Only whole seconds come this way, which is all the
// daily rewards and the revive-ad timer look at. Elsewhere there is no such clock: the game asks
// a time server itself.
#include <optional>
#include <string>

namespace ct::OriginClock {

// True in the browser build.
bool Exists();

// Seconds since 1900-01-01 00:00 UTC, or nothing with `error` saying why ("no answer from the
// page's server within 1000 ms").
std::optional<double> Read(std::string& error);

}  // namespace ct::OriginClock
