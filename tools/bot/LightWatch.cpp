#include "bot/LightWatch.h"

namespace ct::bot {

namespace {
constexpr int kGreen = 0, kYellow = 1, kRed = 2;
constexpr double kYellowGuess = 3.0;
constexpr double kForever = 1e9;
}  // namespace

void LightWatch::Observe(double now, int colour) {
    now_ = now;
    if (colour == colour_) return;
    if (colour_ >= 0) {
        // A phase seen from its start to its end is learned; the first one started unseen.
        if (previous_ >= 0) durations_[{previous_, colour_}] = now - since_;
        successors_[{previous_, colour_}] = colour;
    }
    previous_ = colour_;
    colour_ = colour;
    since_ = now;
}

double LightWatch::Duration(Phase p, bool& known) const {
    auto it = durations_.find(p);
    known = it != durations_.end();
    if (known) return it->second;
    return p.second == kYellow ? kYellowGuess : kForever;
}

int LightWatch::Successor(Phase p) const {
    auto it = successors_.find(p);
    if (it != successors_.end()) return it->second;
    if (p.second == kGreen) return kYellow;
    if (p.second == kYellow) return p.first == kRed ? kGreen : kRed;
    return kGreen;
}

int LightWatch::ColourIn(double ahead) const {
    if (colour_ < 0) return kGreen;
    Phase phase{previous_, colour_};
    double start = since_;
    const double at = now_ + ahead;
    for (int guard = 0; guard < 16; ++guard) {
        bool known = false;
        double d = Duration(phase, known);
        // A phase that has already run longer than it did last time ends any moment now.
        if (known && start + d < now_) d = now_ - start;
        if (at < start + d) return phase.second;
        const int next = Successor(phase);
        start += d;
        phase = {phase.second, next};
    }
    return phase.second;
}

bool LightWatch::RedAround(double ahead, double slack) const {
    return ColourIn(ahead - slack) == kRed || ColourIn(ahead) == kRed || ColourIn(ahead + slack) == kRed;
}

}  // namespace ct::bot
