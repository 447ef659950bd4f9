/*
 * Runs queued jobs one at a time per lane, either on the lane's own worker thread or, where there
 * are no threads, one per RunStep call on the caller's thread. Both ways take from the front of
 * the same queue and set running_ under the mutex, which Drain uses to tell when a lane is idle.
 * The shared lanes are never destroyed.
 */
#include "platform/core/BackgroundJobs.h"

#include <exception>

#include "platform/core/Log.h"

namespace ct {
namespace {

#ifdef __EMSCRIPTEN__
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

// Returning normally also lets the callers clear running_, without which Drain would wait forever.
void RunGuarded(const BackgroundJobs::Job& job) {
    // A job that throws must not take the worker (or the frame) with it.
    try {
        job();
    } catch (const std::exception& e) {
        LogLine("Background job failed: ", e.what());
    } catch (...) {
        LogLine("Background job failed");
    }
}

}  // namespace

BackgroundJobs& BackgroundJobs::Network() {
    static BackgroundJobs* lane = new BackgroundJobs(kThreads);
    return *lane;
}

BackgroundJobs& BackgroundJobs::Assets() {
    static BackgroundJobs* lane = new BackgroundJobs(kThreads);
    return *lane;
}

BackgroundJobs& BackgroundJobs::Sound() {
    static BackgroundJobs* lane = new BackgroundJobs(kThreads);
    return *lane;
}

BackgroundJobs& BackgroundJobs::Storage() {
    static BackgroundJobs* lane = new BackgroundJobs(kThreads);
    return *lane;
}

void BackgroundJobs::StepAll() {
    Network().RunStep();
    Assets().RunStep();
    Sound().RunStep();
    Storage().RunStep();
}

BackgroundJobs::BackgroundJobs(bool threaded) : threaded_(threaded && kThreads) {}

BackgroundJobs::~BackgroundJobs() {
    // Comes before stopping_ is set, because Serve returns on that flag even with jobs still
    // queued.
    Drain();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        wake_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
}

// The caller holds mutex_. The worker starts with the first job, so an unused lane costs no
// thread.
void BackgroundJobs::StartThreadLocked() {
    if (threaded_ && !thread_.joinable()) thread_ = std::thread([this] { Serve(); });
}

void BackgroundJobs::Post(Job job) {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    StartThreadLocked();
    wake_.notify_one();
}

void BackgroundJobs::PostFirst(Job job) {
    std::lock_guard lock(mutex_);
    // Goes ahead of the waiting jobs, not the running one; of two posted this way, the later runs
    // first.
    jobs_.push_front(std::move(job));
    StartThreadLocked();
    wake_.notify_one();
}

void BackgroundJobs::Serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || (!jobs_.empty() && threaded_); });
        if (stopping_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        running_ = true;
        // Released while the job runs, so that the job and other threads can post.
        lock.unlock();
        RunGuarded(job);
        lock.lock();
        running_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

bool BackgroundJobs::RunStep() {
    Job job;
    {
        std::lock_guard lock(mutex_);
        if (threaded_ || jobs_.empty()) return false;
        job = std::move(jobs_.front());
        jobs_.pop_front();
        running_ = true;
    }
    RunGuarded(job);
    std::lock_guard lock(mutex_);
    running_ = false;
    if (jobs_.empty()) idle_.notify_all();
    return true;
}

void BackgroundJobs::Drain() {
    if (!threaded_) {
        while (RunStep()) {
        }
        return;
    }
    std::unique_lock lock(mutex_);
    // A job draining its own lane would wait for itself to end.
    if (std::this_thread::get_id() == thread_.get_id()) return;
    idle_.wait(lock, [this] { return jobs_.empty() && !running_; });
}

void BackgroundJobs::SetThreaded(bool threaded) {
    // A worker already started is kept: with threaded_ false it sleeps in Serve, and the notify
    // below wakes it after switching back.
    Drain();
    std::lock_guard lock(mutex_);
    threaded_ = threaded && kThreads;
    if (!jobs_.empty()) StartThreadLocked();
    wake_.notify_all();
}

}  // namespace ct
