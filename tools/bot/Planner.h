#pragma once
// Decides, for every car in view, when it must brake: cars are planned one after another, each
// around the plans already made (older cars first, cars the bot cannot tap before all), and each
// gets the latest braking moment — or none — at which it crashes into nothing, breaks no rule and
// does not stand where it blocks others. A car that finds no such plan moves ahead of the car in
// its way and the planning starts again from there.
#include <vector>

#include "bot/Forecast.h"
#include "bot/Foresight.h"
#include "bot/MapLayout.h"

namespace ct::bot {

// What goes wrong, by what it costs: a car left standing where it blocks others soon costs more
// than the points of a rule.
// Two cars closer than the room the bot keeps between cars are too close, not yet crashed. A car
// left standing where no tap reaches it (out of view, under the HUD) stays there for good.
enum class Trouble { None = 0, Person = 3, Rule = 5, Blocking = 6, TooClose = 50, Stranded = 80, Crash = 100 };

struct Verdict {
    Trouble what = Trouble::None;
    float time = kNever;   // seconds from now
    int culprit = -1;      // the car (index in the course list) that is in the way
    bool ok() const { return what == Trouble::None; }
    // A worse verdict costs more, and among equals the one that comes sooner.
    bool WorseThan(const Verdict& o) const {
        if (what != o.what) return int(what) > int(o.what);
        return time < o.time;
    }
};

class Planner {
public:
    struct Choice {
        float brakeAt = kNever;
        Verdict verdict;
        Verdict driveOn;  // the verdict of not braking at all
        float travel = 0; // how far the plan takes the car
    };
    std::vector<Choice> Plan(const std::vector<CarCourse>& cars, const MapLayout& map, const Foresight& fore);
    int lastRepairs() const { return repairs_; }

private:
    Choice Best(size_t k, const std::vector<size_t>& above);
    Verdict Judge(size_t k, const Trajectory& t, const std::vector<size_t>& above) const;

    const std::vector<CarCourse>* cars_ = nullptr;
    const MapLayout* map_ = nullptr;
    const Foresight* fore_ = nullptr;
    std::vector<Trajectory> plans_;
    int repairs_ = 0;
};

}  // namespace ct::bot
