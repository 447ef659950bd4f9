/*
 * Checks the queue that takes file writes off the caller's thread and makes them on the storage
 * lane. Post hands over a snapshot and an optional callback, and the callback runs once that
 * snapshot's write has succeeded or failed. A newer snapshot replaces one still waiting for the
 * same file. Drain, and AtomicFile's own reads and writes, wait for the lane first, so the tests
 * hold the lane still to look at the moments in between.
 */
#include "platform/storage/FileWriteQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/BackgroundJobs.h"
#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "support/ScopedTempDir.h"

namespace ct {
namespace {

// What the lane reported, in the order it landed.
class Landings {
public:
    // The callback runs on the lane's thread while the test reads the list, hence the lock. It
    // keeps a pointer to this object, which must outlive the posted write.
    FileWriteQueue::Landed Note(std::string what) {
        return [this, what](bool written) {
            std::lock_guard lock(mutex_);
            seen_.push_back(what + (written ? "" : " failed"));
        };
    }
    std::vector<std::string> seen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> seen_;
};

// Keeps the storage lane busy until released, as a slow disk would.
class HeldLane {
public:
    HeldLane() {
        // The shared future can be copied along with the job, and it keeps its state even after
        // the promise is gone.
        BackgroundJobs::Storage().Post([gate = release_.get_future().share()] { gate.wait(); });
    }
    ~HeldLane() { Release(); }
    void Release() {
        // Setting a promise twice throws, and the destructor calls this again after an explicit
        // release.
        if (!released_) release_.set_value();
        released_ = true;
    }

private:
    std::promise<void> release_;
    bool released_ = false;
};

std::string OnDisk(const std::string& path) {
    // Straight from the disk: AtomicFile's readers would wait for the lane first.
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // A failed open leaves the stream in a failed state, so a missing file reads as "(none)" and
    // an empty one as "".
    return in ? bytes.str() : "(none)";
}

TEST(FileWriteQueueTest, TheNewestSnapshotOfEachFileLandsAndReadersSeeIt) {
    testing::ScopedTempDir dir;
    const std::string save = dir.File("gamedata.gd"), prefs = dir.File("prefs.json");
    Landings landings;
    {
        HeldLane held;
        FileWriteQueue::Post(save, "save 1", landings.Note("save 1"));
        FileWriteQueue::Post(prefs, "prefs 1", landings.Note("prefs 1"));
        // Takes the place of "save 1" in the queue, ahead of "prefs 1", and the callback of the
        // replaced snapshot is dropped with it.
        FileWriteQueue::Post(save, "save 2", landings.Note("save 2"));
        FileWriteQueue::Post(save, "save 3", landings.Note("save 3"));
        EXPECT_FALSE(std::filesystem::exists(save)) << "the frame only hands the bytes over";
    }
    // A reader waits for the lane: no Drain here.
    EXPECT_EQ(AtomicFile::Read(save), "save 3");
    EXPECT_EQ(AtomicFile::Read(prefs), "prefs 1");
    EXPECT_EQ(landings.seen(), (std::vector<std::string>{"save 3", "prefs 1"}))
        << "the waiting snapshots 1 and 2 were replaced, never written";
    EXPECT_FALSE(std::filesystem::exists(save + ".tmp"));
}

TEST(FileWriteQueueTest, AWritePostedWhileAnEarlierOneLandsComesAfterIt) {
    testing::ScopedTempDir dir;
    const std::string save = dir.File("gamedata.gd");
    std::promise<void> firstLanded, goOn;
    std::shared_future<void> gate = goOn.get_future().share();
    FileWriteQueue::Post(save, "first", [&](bool) {
        firstLanded.set_value();
        gate.wait();  // the lane stays inside the first write's turn
    });
    firstLanded.get_future().wait();
    FileWriteQueue::Post(save, "second");
    // Must not go through AtomicFile::Read, which would wait for the lane while the lane waits for
    // the gate that this thread opens below.
    EXPECT_EQ(OnDisk(save), "first");
    goOn.set_value();
    FileWriteQueue::Drain();
    EXPECT_EQ(OnDisk(save), "second");
}

TEST(FileWriteQueueTest, ADirectWriteComesAfterTheWaitingOnes) {
    // A tool or a test writes a file at once while a frame's older save still waits.
    testing::ScopedTempDir dir;
    const std::string save = dir.File("gamedata.gd");
    HeldLane held;
    FileWriteQueue::Post(save, "from a frame");
    // Needs a thread of its own: on this one the write would block before the lane could be
    // released.
    std::future<bool> direct = std::async(std::launch::async, [&] { return AtomicFile::Write(save, "direct"); });
    EXPECT_EQ(direct.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout) << "it waits for the lane";
    held.Release();
    ASSERT_TRUE(direct.get());
    FileWriteQueue::Drain();
    EXPECT_EQ(OnDisk(save), "direct");
}

TEST(FileWriteQueueTest, AFailedWriteIsLoggedAndReportedAndTheNextOneLands) {
    testing::ScopedTempDir dir;
    Landings landings;
    // Keeps the expected error out of the test output. The line is still captured.
    Log::SetEchoToStderr(false);
    Log::StartCapture();
    FileWriteQueue::Post(dir.File("gone/gamedata.gd"), "lost", landings.Note("into a missing folder"));
    FileWriteQueue::Post(dir.File("gamedata.gd"), "kept", landings.Note("beside it"));
    // The error is logged from the lane, so the capture may end only after the lane is done.
    FileWriteQueue::Drain();
    const std::vector<std::string> lines = Log::StopCapture();
    Log::SetEchoToStderr(true);
    EXPECT_EQ(landings.seen(), (std::vector<std::string>{"into a missing folder failed", "beside it"}));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Could not write " + dir.File("gone/gamedata.gd")), std::string::npos) << lines[0];
    EXPECT_EQ(OnDisk(dir.File("gamedata.gd")), "kept");
}

TEST(FileWriteQueueTest, WithoutAThreadTheWriteIsMadeInsideThePost) {
    // The browser's lanes step with the frames; a save there is on the page's store at once,
    // whenever the page goes away.
    testing::ScopedTempDir dir;
    // Post now makes the write before it returns, so the checks below need no Drain. The lane is
    // shared by the process, which is why threading is switched on again at the end.
    BackgroundJobs::Storage().SetThreaded(false);
    Landings landings;
    FileWriteQueue::Post(dir.File("gamedata.gd"), "now", landings.Note("now"));
    EXPECT_EQ(landings.seen(), std::vector<std::string>{"now"});
    EXPECT_EQ(OnDisk(dir.File("gamedata.gd")), "now");
    BackgroundJobs::Storage().SetThreaded(true);
}

}  // namespace
}  // namespace ct
