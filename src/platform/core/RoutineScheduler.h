#pragma once
// Runs the routines of every component, in start order, and the delayed calls.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace ct {

class Component;
class GameTime;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const GameTime& time) : time_(time) {}
    ~RoutineScheduler();

    RoutineState* Start(Component* owner, Routine routine);
    void Stop(RoutineState* state);
    void StopAll(Component* owner);

    // The routine phase of a frame: resumes every routine whose wait is over, then runs the
    // delayed calls that are due.
    void RunFrame();

    void Invoke(Component* owner, std::function<void()> call, double delay);
    void CancelInvokes(Component* owner);

    // The routine being resumed right now (the awaitables record their wait in it).
    static RoutineState* Current();

    size_t activeCount() const { return live_; }
    // Ends every routine (the world does this before its objects go).
    void Clear();

private:
    struct Invocation {
        Ref<Component> owner;
        double due;
        int64_t frame;
        std::function<void()> call;
    };
    void Resume(RoutineState* state);
    void DestroyState(RoutineState* state);
    bool IsDue(const RoutineState* state) const;

    const GameTime& time_;
    std::vector<RoutineState*> order_;
    size_t holes_ = 0;
    size_t live_ = 0;
    std::vector<Invocation> invokes_;
};

}  // namespace ct
