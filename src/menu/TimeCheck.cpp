/*
 * Judges network times by their distance from a stored time and by the reading before them. The
 * parsing and the verdict keep no state, while the last reading and the replaceable clock sit in
 * one process-wide record guarded by its mutex.
 */
#include "menu/TimeCheck.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <mutex>

namespace ct {
namespace {

struct Readings {
    std::mutex mutex;
    std::function<double()> clock;
    bool any = false;
    int64_t time = 0;
    double steady = 0;
};

Readings& State() {
    static Readings readings;
    return readings;
}

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::optional<int64_t> TimeCheck::ParseStored(const std::string& text) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < 0 || value > kLatestStored) return std::nullopt;
    return value;
}

TimeCheck::Verdict TimeCheck::Judge(int64_t now, int64_t stored) {
    // Both lie within 0 .. 2^34 here, so the difference cannot overflow.
    if (now < stored) return Verdict::Earlier;
    // Exactly seven days (604800 s) is still Usable; one second more is Far.
    if (now - stored > kFarSeconds) return Verdict::Far;
    return Verdict::Usable;
}

bool TimeCheck::AgreesWithPrevious(int64_t now) {
    // An impossible time returns here and does not replace the noted reading.
    if (now < 0 || now > kLatestStored) return false;
    Readings& r = State();
    std::lock_guard lock(r.mutex);
    const double steady = r.clock ? r.clock() : SteadySeconds();
    // A first reading never agrees. After time 1000 at steady 50, time 1100 at steady 140 is off
    // by 10 s and agrees.
    const bool agrees =
        r.any && std::abs(static_cast<double>(now - r.time) - (steady - r.steady)) <= kAgreementSeconds;
    // Noted even on disagreement, so the next reading is compared with this one.
    r.any = true;
    r.time = now;
    r.steady = steady;
    return agrees;
}

void TimeCheck::SetSteadyClock(std::function<double()> clock) {
    Readings& r = State();
    std::lock_guard lock(r.mutex);
    r.clock = std::move(clock);
}

void TimeCheck::Forget() {
    Readings& r = State();
    std::lock_guard lock(r.mutex);
    r.any = false;
}

}  // namespace ct
