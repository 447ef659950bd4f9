#include "platform/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "platform/core/Component.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"

namespace ct {
namespace {
// Routines can start routines (whose first step runs inside the call), so this is a stack.
std::vector<RoutineState*> g_resumeStack;
}  // namespace

void NextFrame::await_suspend(Routine::Handle h) const {
    RoutineState* s = h.promise().state;
    s->wait = RoutineWait::Frame;
    s->suspendedFrame = s->clock->frameCount();
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    RoutineState* s = h.promise().state;
    s->wait = RoutineWait::Seconds;
    s->suspendedFrame = s->clock->frameCount();
    s->wakeTime = s->clock->time() + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    RoutineState* s = h.promise().state;
    s->wait = RoutineWait::Until;
    s->suspendedFrame = s->clock->frameCount();
    s->until = predicate;
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
    for (size_t i = 0; i < order_.size(); ++i)
        if (order_[i]) DestroyState(order_[i]);
    order_.clear();
    holes_ = 0;
    invokes_.clear();
}

RoutineState* RoutineScheduler::Current() { return g_resumeStack.empty() ? nullptr : g_resumeStack.back(); }

RoutineState* RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return nullptr;
    auto* s = new RoutineState();
    s->coroutine = h;
    s->owner = owner;
    s->clock = &time_;
    s->slot = order_.size();
    h.promise().state = s;
    order_.push_back(s);
    owner->routines_.push_back(s);
    ++live_;
    // The first step runs at once; a routine that ends (or is stopped) in it is gone after.
    Ref<RoutineState> alive(s);
    Resume(s);
    return alive.get();
}

void RoutineScheduler::Resume(RoutineState* s) {
    s->running = true;
    s->wait = RoutineWait::None;
    g_resumeStack.push_back(s);
    s->coroutine.resume();
    g_resumeStack.pop_back();
    s->running = false;
    std::exception_ptr failure = s->coroutine.promise().failure;
    if (s->coroutine.done() || s->stopped || failure) {
        DestroyState(s);
        if (failure) std::rethrow_exception(failure);
    }
}

void RoutineScheduler::DestroyState(RoutineState* s) {
    Component* owner = s->owner;
    auto& list = owner->routines_;
    list.erase(std::remove(list.begin(), list.end(), s), list.end());
    order_[s->slot] = nullptr;
    ++holes_;
    --live_;
    s->Invalidate();
    Routine::Handle h = s->coroutine;
    s->coroutine = nullptr;
    delete s;
    h.destroy();  // the routine's locals are destroyed here
}

void RoutineScheduler::Stop(RoutineState* s) {
    if (!s) return;
    if (s->running) {
        s->stopped = true;  // applied when its resume returns
        return;
    }
    DestroyState(s);
}

void RoutineScheduler::StopAll(Component* owner) {
    std::vector<RoutineState*> list = owner->routines_;
    for (RoutineState* s : list) Stop(s);
}

bool RoutineScheduler::IsDue(const RoutineState* s) const {
    switch (s->wait) {
        case RoutineWait::Frame:
            return time_.frameCount() > s->suspendedFrame;
        case RoutineWait::Seconds:
            return time_.frameCount() > s->suspendedFrame &&
                   time_.time() + GameTime::kEpsilon >= s->wakeTime;
        case RoutineWait::Until:
            return time_.frameCount() > s->suspendedFrame && s->until && s->until();
        case RoutineWait::None:
            return false;
    }
    return false;
}

void RoutineScheduler::RunFrame() {
    constexpr size_t kAhead = 8;
    // Routines started during this pass have already run their first step and wait for a
    // later frame, so appending while we walk is safe.
    for (size_t i = 0; i < order_.size(); ++i) {
        // Each car has routines of its own, spread over the heap: ask for the next ones early.
        if (i + kAhead < order_.size())
            if (const RoutineState* ahead = order_[i + kAhead]) __builtin_prefetch(ahead);
        RoutineState* s = order_[i];
        if (!s || s->running || s->stopped) continue;
        if (IsDue(s)) Resume(s);
    }
    if (holes_ > 64 && holes_ * 2 > order_.size()) {
        size_t w = 0;
        for (RoutineState* s : order_)
            if (s) {
                s->slot = w;
                order_[w++] = s;
            }
        order_.resize(w);
        holes_ = 0;
    }

    const int64_t frame = time_.frameCount();
    const double now = time_.time() + GameTime::kEpsilon;
    // Delayed calls may schedule new ones; those wait for a later frame.
    std::vector<Invocation> due;
    for (auto it = invokes_.begin(); it != invokes_.end();) {
        if (!it->owner) {
            it = invokes_.erase(it);
        } else if (it->frame < frame && now >= it->due) {
            due.push_back(std::move(*it));
            it = invokes_.erase(it);
        } else {
            ++it;
        }
    }
    for (Invocation& inv : due)
        if (inv.owner) inv.call();
}

void RoutineScheduler::Invoke(Component* owner, std::function<void()> call, double delay) {
    invokes_.push_back({Ref<Component>(owner), time_.time() + delay, time_.frameCount(), std::move(call)});
}

void RoutineScheduler::CancelInvokes(Component* owner) {
    std::erase_if(invokes_, [&](const Invocation& inv) { return inv.owner.get() == owner || !inv.owner; });
}

}  // namespace ct
