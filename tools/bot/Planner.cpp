#include "bot/Planner.h"

#include <algorithm>
#include <set>
#include <utility>

namespace ct::bot {

namespace {

// Braking moments tried, latest first (seconds from now).
constexpr float kBrakeTimes[] = {kNever, 3.0f, 2.4f, 2.0f, 1.7f, 1.4f, 1.2f, 1.0f, 0.85f, 0.7f,
                                 0.55f, 0.42f, 0.3f, 0.2f, 0.1f, 0.0f};
constexpr int kMostRepairs = 6;
constexpr float kShortestStart = 0.6f;

// Room kept around every car: a little beside it, more in front and behind.
constexpr float kSideRoom = 0.04f;
constexpr float kEndRoom = 0.07f;
// Bodies touch a little before their boxes meet (the physics keeps a skin around each).
constexpr float kSkin = 0.015f;
// The priority car's look-ahead, with a margin.
constexpr float kPriorityReach = 2.2f;
constexpr float kTrainRoom = 0.15f;
constexpr float kStanding = 0.004f;
// A standing car is let go by a tap at its centre; that needs a little room inside the view.
constexpr float kTapRoom = 0.12f;

Verdict Worse(const Verdict& a, const Verdict& b) { return b.ok() || a.WorseThan(b) ? a : b; }

}  // namespace

std::vector<Planner::Choice> Planner::Plan(const std::vector<CarCourse>& cars, const MapLayout& map,
                                            const Foresight& fore) {
    cars_ = &cars;
    map_ = &map;
    fore_ = &fore;
    const size_t n = cars.size();
    plans_.assign(n, Trajectory{});
    std::vector<Choice> choices(n);
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (cars[a].fixed != cars[b].fixed) return cars[a].fixed;
        return cars[a].age > cars[b].age;
    });
    repairs_ = 0;
    std::set<std::pair<size_t, size_t>> promoted;
    std::vector<size_t> above;
    for (size_t i = 0; i < n;) {
        const size_t k = order[i];
        above.assign(order.begin(), order.begin() + std::ptrdiff_t(i));
        Choice c = Best(k, above);
        // The car in the way: of the best plan, else of driving on (a car that must stand where
        // it blocks because another is in its way is held up by that car too).
        const int h = c.verdict.culprit >= 0 ? c.verdict.culprit : c.driveOn.culprit;
        if (!c.verdict.ok() && h >= 0 && !cars[size_t(h)].fixed && repairs_ < kMostRepairs &&
            promoted.insert({k, size_t(h)}).second) {
            // Plan this car before the one in its way, and everything after that again.
            const size_t at = size_t(std::find(order.begin(), order.end(), size_t(h)) - order.begin());
            order.erase(order.begin() + std::ptrdiff_t(i));
            order.insert(order.begin() + std::ptrdiff_t(at), k);
            i = at;
            ++repairs_;
            continue;
        }
        choices[k] = c;
        ++i;
    }
    return choices;
}

Planner::Choice Planner::Best(size_t k, const std::vector<size_t>& above) {
    const CarCourse& car = (*cars_)[k];
    Choice best;
    bool have = false;
    Trajectory bestPlan;
    for (float brakeAt : kBrakeTimes) {
        // A car the bot cannot tap keeps doing what it does.
        if (car.fixed && (brakeAt > 0) == car.seen->stopped) continue;
        if (car.fixed && brakeAt > 0 && brakeAt < kNever) continue;
        Trajectory t = Trajectory::Plan(car, *map_, brakeAt);
        // A standing car is let go only to drive on or to move up at least a car's length:
        // creeping a few centimetres only brings it to where it can no longer stop well. The
        // plans the bot would not carry out are no plans.
        if (car.seen->stopped && brakeAt > 0 && brakeAt < kNever && t.s.back() < kShortestStart) continue;
        Verdict v = Judge(k, t, above);
        if (brakeAt == kNever) best.driveOn = v;
        // Among equally bad plans the later ones brake sooner: braking never makes a crash worse.
        if (!have || !v.WorseThan(best.verdict)) {
            best.brakeAt = brakeAt;
            best.verdict = v;
            best.travel = t.s.back();
            bestPlan = std::move(t);
            have = true;
        }
        if (v.ok()) break;
    }
    plans_[k] = std::move(bestPlan);
    return best;
}

Verdict Planner::Judge(size_t k, const Trajectory& t, const std::vector<size_t>& above) const {
    const CarCourse& car = (*cars_)[k];
    const Foresight& fore = *fore_;
    std::vector<bool> stood(car.stops.size(), false);
    // Two cars already closer than the room kept between them only must not touch.
    std::vector<bool> close(above.size());
    for (size_t a = 0; a < above.size(); ++a)
        close[a] = Overlap(t.body[0].Grown(kSideRoom, kEndRoom), plans_[above[a]].body[0].Grown(kSideRoom, kEndRoom));
    // The worst trouble so far; the forecast goes on past the lesser ones, so that a crash to
    // come is not mistaken for a rule broken on the way to it.
    Verdict worst;
    auto note = [&](Verdict v) { worst = Worse(v, worst); };
    for (int j = 0; j < kSteps; ++j) {
        const size_t js = size_t(j);
        const float time = float(j) * kStep;
        const Box me = t.body[js].Grown(kSideRoom, kEndRoom);
        for (size_t a = 0; a < above.size(); ++a) {
            const size_t h = above[a];
            const Trajectory& other = plans_[h];
            if (Overlap(t.body[js].Grown(kSkin, kSkin), other.body[js].Grown(kSkin, kSkin)))
                return {Trouble::Crash, time, int(h)};
            if (!close[a] && Overlap(me, other.body[js].Grown(kSideRoom, kEndRoom))) {
                close[a] = true;
                note({Trouble::TooClose, time, int(h)});
            }
            // The look-ahead of a car with priority must find no car that has to yield.
            const int8_t mine = t.priority[js], theirs = other.priority[js];
            if (mine == 0 && theirs == 1 &&
                RayHits(other.body[js].center, other.body[js].axis, kPriorityReach, t.body[js].Grown(0.03f, 0.03f)))
                note({Trouble::Rule, time, int(h)});
            if (mine == 1 && theirs == 0 &&
                RayHits(t.body[js].center, t.body[js].axis, kPriorityReach, other.body[js].Grown(0.03f, 0.03f)))
                note({Trouble::Rule, time, int(h)});
        }
        for (const Box& look : fore.lookAheads[js])
            if (Overlap(t.body[js], look)) note({Trouble::Person, time, -1});
        const Box wide = t.body[js].Grown(kTrainRoom, kTrainRoom);
        for (const Box& carriage : fore.carriages[js])
            if (Overlap(wide, carriage)) return {Trouble::Crash, time, -1};
        const float s0 = j > 0 ? t.s[js - 1] : -1.0f, s1 = t.s[js];
        for (const Span& red : car.reds)
            if (s0 < red.out && red.out <= s1 && fore.red[size_t(red.index)][js]) note({Trouble::Rule, time, -1});
        for (size_t a = 0; a < car.stops.size(); ++a) {
            const Span& stop = car.stops[a];
            const float from = stop.in > 0 ? stop.in + 0.1f : 0.0f;
            if (t.v[js] <= kStanding && s1 >= from && s1 <= stop.out - 0.1f) stood[a] = true;
            if (s0 < stop.out && stop.out <= s1 && !stood[a]) note({Trouble::Rule, time, -1});
        }
    }
    // Where it ends up standing it must not block a junction, a zebra or the railway, and a tap
    // must reach it there to let it go again.
    if (t.v.back() <= kStanding) {
        const float end = t.s.back();
        const float at = float(kSteps) * kStep;
        if (!map_->Tappable(t.body.back().center, kTapRoom)) note({Trouble::Stranded, at, -1});
        for (const Span& c : car.clear)
            if (end >= c.in && end < c.out) note({Trouble::Blocking, at, -1});
    }
    return worst;
}

}  // namespace ct::bot
