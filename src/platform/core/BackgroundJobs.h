#pragma once
// Work that must not hold up a frame: host-name look-ups, sound synthesis, decoding art, writing
// the player's files. Each
// lane runs its jobs one after another in the order they were posted: on a worker thread of its
// own where the platform has threads, otherwise on the frame thread, one job each time the frame
// calls RunStep. A job shares with the frame only what it was given and what it hands back
// under its own lock.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace ct {

class BackgroundJobs {
public:
    using Job = std::function<void()>;

    // The lanes, made on first use and never destroyed: a job still running at exit (a slow
    // look-up) must find its lane alive. Network jobs may wait seconds for a resolver and songs
    // take a while to synthesise, so neither queues in front of the art.
    static BackgroundJobs& Network();
    static BackgroundJobs& Assets();
    static BackgroundJobs& Sound();
    // The player's files (FileWriteQueue): a write waits on the disk, for seconds on a busy or a
    // slow one, and must never wait behind a look-up.
    static BackgroundJobs& Storage();
    // Runs one waiting job of every lane that has no thread (once a frame).
    static void StepAll();

    explicit BackgroundJobs(bool threaded);
    // Runs what is waiting, then ends the thread (the lanes above are never destroyed).
    ~BackgroundJobs();
    BackgroundJobs(const BackgroundJobs&) = delete;
    BackgroundJobs& operator=(const BackgroundJobs&) = delete;

    void Post(Job job);
    // Before every job that waits (something needed now).
    void PostFirst(Job job);
    // Without a thread: runs the oldest waiting job here and returns true; false when none
    // waits (or the lane has a thread, which runs them itself).
    bool RunStep();
    // Returns once every job posted so far has run (tests, tools, the end of a loading screen).
    // On the lane's own thread (a job asking) it returns at once: the lane cannot wait for itself.
    void Drain();
    bool threaded() const { return threaded_; }
    // Tests run a lane in frame steps, as the browser does. Only while the lane is idle.
    void SetThreaded(bool threaded);

private:
    void Serve();
    void StartThreadLocked();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    bool running_ = false;  // a job is running right now
    bool threaded_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace ct
