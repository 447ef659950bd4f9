/*
 * Reads a moment from text, writes it back, and tests whether it has come. Parse takes the clock
 * from the prefix, with game time when there is none, and both Due methods share Reached,
 * differing only in the frame number they pass.
 */
#include "platform/core/Moment.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/core/GameTime.h"

namespace ct {

namespace {

// from_chars accepts no leading '+', so one is removed first. The number must use up the whole
// word, which refuses "12s", and infinities and NaN fail too.
bool ToNumber(std::string_view word, double& out) {
    if (word.empty()) return false;
    if (word.front() == '+') word.remove_prefix(1);
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size() && std::isfinite(out);
}

// Stays true once the moment has passed. The epsilon lets a clock that rounding left a hair short
// still count.
bool Reached(const Moment& m, int64_t frameNumber, double realSeconds, double gameSeconds) {
    switch (m.clock) {
        case Moment::Clock::Frame: return double(frameNumber) >= m.value;
        case Moment::Clock::Real: return realSeconds + GameTime::kEpsilon >= m.value;
        case Moment::Clock::Game: break;
    }
    return gameSeconds + GameTime::kEpsilon >= m.value;
}

}  // namespace

std::optional<Moment> Moment::Parse(std::string_view text) {
    Moment m;
    if (text.starts_with("frame:")) {
        m.clock = Clock::Frame;
        text.remove_prefix(6);
    } else if (text.starts_with("real:")) {
        m.clock = Clock::Real;
        text.remove_prefix(5);
    }
    if (!ToNumber(text, m.value) || m.value < 0) return std::nullopt;
    if (m.clock == Clock::Frame && (m.value < 1 || m.value != std::floor(m.value))) return std::nullopt;
    return m;
}

std::string Moment::ToString() const {
    char number[32];
    // Written without an exponent: %g would turn frame 1500000 into 1.5e+06.
    if (clock == Clock::Frame) std::snprintf(number, sizeof number, "%.0f", value);
    else std::snprintf(number, sizeof number, "%g", value);
    switch (clock) {
        case Clock::Frame: return std::string("frame:") + number;
        case Clock::Real: return std::string("real:") + number;
        case Clock::Game: break;
    }
    return number;
}

// Before the time phase the clocks still show where the last frame ended, which is where this
// one starts; the frame counter has not yet counted it.
bool Moment::DueAtFrameStart(const GameTime& time) const {
    // With a frame count of 0, frame:1 is already due here, as the first frame is about to run.
    return Reached(*this, time.frameCount() + 1, time.unscaledTime(), time.time());
}

bool Moment::DueAtFrameEnd(const GameTime& time) const {
    return Reached(*this, time.frameCount(), time.unscaledTime(), time.time());
}

}  // namespace ct
