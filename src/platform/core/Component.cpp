/*
 * Forwards a component's enable switch, routines and delayed calls to the world of its object,
 * with the component passed along as their owner. Nothing is kept here beyond the enabled flag.
 */
#include "platform/core/Component.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace ct {

const std::string Component::kNoName;

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // While the object is still being built only the flag changes.
    if (gameObject_ && gameObject_->inWorld_) gameObject_->world().OnComponentEnabledChanged(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        LogLine("Routine not started: ", gameObject_ ? gameObject_->Path() : std::string("?"),
                " is inactive");
        return {};
    }
    return RoutineHandle(gameObject_->world().routines().Start(this, std::move(routine)));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    // A handle to another component's routine, or one without a state, is ignored.
    if (RoutineState* s = handle.state(); s && s->owner == this) gameObject_->world().routines().Stop(s);
}

void Component::StopAllRoutines() {
    if (gameObject_) gameObject_->world().routines().StopAll(this);
}

void Component::Invoke(std::function<void()> call, double delaySeconds) {
    gameObject_->world().routines().Invoke(this, std::move(call), delaySeconds);
}

void Component::CancelInvokes() { gameObject_->world().routines().CancelInvokes(this); }

}  // namespace ct
