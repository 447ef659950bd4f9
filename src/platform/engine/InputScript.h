#pragma once
// Timed input from a file (--script): one action a line, '#' starts a comment.
//   T tap X Y          a press at world point X, Y at game time T
//   T tap-screen X Y   reference-canvas pixels (720 x 1280), origin top-left
//   T click PATH       press the button at that scene path (at its centre on screen)
//   T key NAME         a key press
// Actions fire in the platform-events phase of the first frame that starts at or after T,
// through the same Input calls as the mouse.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace ct {

struct ScriptAction {
    double time = 0;
    enum class Kind { Tap, TapScreen, Click, Key } kind = Kind::Tap;
    Vec2 point;
    std::string text;  // PATH or NAME
    int line = 0;      // where it was written, for log lines
};

class InputScript : public FrameSystem {
public:
    // Parses the text; on an error returns the message ("script.txt:3: expected ...").
    static std::optional<std::string> Parse(const std::string& text, const std::string& file,
                                            std::vector<ScriptAction>& out);
    // Reads and parses a file; an unreadable file is an error too.
    static std::optional<std::string> ParseFile(const std::string& path, std::vector<ScriptAction>& out);
    explicit InputScript(std::vector<ScriptAction> actions);
    void PlatformEvents(World& world) override;
    bool finished() const { return next_ >= actions_.size(); }

private:
    std::vector<ScriptAction> actions_;
    size_t next_ = 0;
};

}  // namespace ct
