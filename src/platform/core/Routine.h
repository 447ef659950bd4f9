#pragma once
// Routines: C++20 coroutines owned by a component. A routine function returns `Routine` and
// waits with `co_await NextFrame{}`, `co_await WaitSeconds{s}` or `co_await WaitUntil{pred}`.
// Starting one (Component::StartRoutine) runs its first step at once, inside the call; later
// steps run in the routine phase of the frame, after the frame steps, in start order.
#include "platform/core/StdCompat.h"  // <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "platform/core/Handle.h"

namespace ct {

class Component;
class GameTime;
class RoutineScheduler;
struct RoutineState;

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::exception_ptr failure;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = other.handle_;
            other.handle_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // The scheduler takes the coroutine frame over.
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    Handle handle_ = nullptr;
};

// What a suspended routine waits for.
enum class RoutineWait : uint8_t { None, Frame, Seconds, Until };

// One running routine, owned by the scheduler.
struct RoutineState : Trackable {
    Routine::Handle coroutine = nullptr;
    Component* owner = nullptr;
    const GameTime* clock = nullptr;
    RoutineWait wait = RoutineWait::None;
    int64_t suspendedFrame = 0;
    double wakeTime = 0;
    std::function<bool()> until;
    bool running = false;   // inside its resume right now
    bool stopped = false;   // stop requested while running: destroyed when the resume returns
    size_t slot = 0;        // index in the scheduler's start-order list
};

// A handle to a started routine, for stopping that one routine later.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(RoutineState* s) : state_(s) {}
    explicit operator bool() const { return static_cast<bool>(state_); }
    RoutineState* state() const { return state_.get(); }

private:
    Ref<RoutineState> state_;
};

// Awaitables. Each records in the routine's state what it waits for; the scheduler resumes.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Game time: never completes while the time scale is 0.
struct WaitSeconds {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Re-tested once per frame in the routine phase, from the next frame on.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace ct
