#pragma once
// Timed input from a file (--script): one action a line, '#' starts a comment. A line starts
// with its moment on one of three clocks (platform/core/Moment.h): game seconds ("12.5"), a
// frame ("frame:750") or real seconds ("real:12.5"); the last two run on while the game is
// paused, so a paused game can be driven too.
//   T tap X Y              a press at world point X, Y
//   T tap-screen X Y       a press at reference-canvas pixels (720 x 1280), origin top-left
//   T click PATH           press the button at that scene path (at its centre on screen); a
//                          button a player could not press (inactive, hidden, off screen,
//                          covered, not interactable, under an ad) is refused with a log line
//   T key NAME             a key press ("Escape", "AC Back")
//   T press-screen X Y     the pointer goes down (reference-canvas pixels) ...
//   T move-screen X Y      ... moves ...
//   T release-screen X Y   ... and comes up: the parts of a press, as --record writes them
//   T wheel STEPS          the mouse wheel (up positive)
//   T quit                 the run ends before that frame, as when the window is closed
//   frame:N frame-time S   frame N lasts S real seconds (a recorded run's frame times)
// Actions fire in the platform-events phase of the first frame that starts at or after their
// moment, through the same Input calls as the mouse. Lines need not be in order; within one
// clock equal moments keep the written order, and in one frame game-time actions come first,
// then frame actions, then real-time ones.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Moment.h"
#include "platform/core/World.h"

namespace ct {

// Scripts give screen points in pixels of the 720-wide reference canvas the UI is authored on,
// whatever the window: these turn them into the window's pixels and back (the recorder writes them).
Vec2 FromReferencePixels(Vec2 reference);
Vec2 ToReferencePixels(Vec2 screen);

struct ScriptAction {
    Moment when;
    enum class Kind { Tap, TapScreen, Click, Key, PressScreen, MoveScreen, ReleaseScreen, Wheel, Quit } kind = Kind::Tap;
    Vec2 point;
    float steps = 0;   // wheel
    std::string text;  // PATH or NAME
    int line = 0;      // where it was written, for log lines
};

struct ParsedScript {
    std::vector<ScriptAction> actions;
    std::map<int64_t, double> frameTimes;  // frame number → real seconds
};

class InputScript : public FrameSystem {
public:
    // Parses the text; on an error returns the message ("script.txt:3: expected ...").
    static std::optional<std::string> Parse(const std::string& text, const std::string& file, ParsedScript& out);
    static std::optional<std::string> Parse(const std::string& text, const std::string& file,
                                            std::vector<ScriptAction>& out);
    // Reads and parses a file; an unreadable file is an error too.
    static std::optional<std::string> ParseFile(const std::string& path, ParsedScript& out);
    explicit InputScript(ParsedScript script);
    explicit InputScript(std::vector<ScriptAction> actions);
    void PlatformEvents(World& world) override;
    bool finished() const;

    // A recorded run's frame time for that frame, if the script gives one.
    std::optional<double> FrameTimeOf(int64_t frame) const;
    bool hasFrameTimes() const { return !frameTimes_.empty(); }
    // Whether a "quit" is due before the next frame of this clock.
    bool EndsBefore(const GameTime& time) const;

private:
    void Fire(World& world, const ScriptAction& a);
    // One queue per clock, each in the order of its moments.
    std::array<std::vector<ScriptAction>, 3> queues_;
    std::array<size_t, 3> next_{};
    std::map<int64_t, double> frameTimes_;
    std::vector<Moment> quits_;
};

}  // namespace ct
