#pragma once
// What a player learns by watching one traffic light: how long each colour lasted and what came
// after it. From that it foretells the colour a few seconds ahead. Until a phase has been seen
// through once, green and red are taken to last (the light is trusted to warn with yellow), and
// yellow to last three seconds.
#include <map>
#include <utility>

namespace ct::bot {

class LightWatch {
public:
    void Observe(double now, int colour);
    // The colour `ahead` seconds after the last observation.
    int ColourIn(double ahead) const;
    // Red at any moment within `slack` seconds of `ahead`: lights are watched once a frame, so
    // the bot keeps a little distance from every change.
    bool RedAround(double ahead, double slack = 0.25) const;
    int colour() const { return colour_; }

private:
    using Phase = std::pair<int, int>;  // (colour before, colour)
    double Duration(Phase p, bool& known) const;
    int Successor(Phase p) const;
    int colour_ = -1;
    int previous_ = -1;
    double since_ = 0;
    double now_ = 0;
    std::map<Phase, double> durations_;
    std::map<Phase, int> successors_;
};

}  // namespace ct::bot
