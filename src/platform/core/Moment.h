#pragma once
// A moment of a run on one of its three clocks, as scripts, --screenshot and --run-for write it:
//   12.5        seconds of game time (the clock that stands still while the game is paused)
//   frame:750   the 750th frame of the run (frames count from 1, like the events' "frame")
//   real:12.5   seconds of real (unscaled) time since the run began, which runs on under a pause
// Headless frames last 1/60 s of real time, so real:1 is frame:61's start.
#include <optional>
#include <string>
#include <string_view>

namespace ct {

class GameTime;

struct Moment {
    enum class Clock { Game, Frame, Real };
    Clock clock = Clock::Game;
    double value = 0;  // seconds, or a frame number

    // Nothing for a malformed or negative moment (and frame numbers are whole, from 1).
    static std::optional<Moment> Parse(std::string_view text);
    std::string ToString() const;

    // Whether the moment has come for a frame about to begin (before its clock advances: what
    // scripted input asks), or for the frame that has just run (after it: what screenshots ask).
    bool DueAtFrameStart(const GameTime& time) const;
    bool DueAtFrameEnd(const GameTime& time) const;

    bool operator==(const Moment&) const = default;
};

}  // namespace ct
