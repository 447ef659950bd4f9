#include "platform/storage/FileWriteQueue.h"

#include <map>
#include <mutex>
#include <utility>

#include "platform/core/BackgroundJobs.h"
#include "platform/storage/AtomicFile.h"

namespace ct {
namespace {

struct Snapshot {
    std::string bytes;
    FileWriteQueue::Landed landed;
};

// The newest snapshot of each file that no lane job has taken yet. A file has one waiting at
// most, and a job on the lane for it: posting again only replaces the bytes that job will take.
struct Waiting {
    std::mutex mutex;
    std::map<std::string, Snapshot> files;
};

// Never destroyed, like the lanes: a write may still be landing while the program ends.
Waiting& Queue() {
    static Waiting* queue = new Waiting;
    return *queue;
}

void WriteWaiting(const std::string& path) {
    Snapshot snapshot;
    {
        Waiting& queue = Queue();
        std::lock_guard lock(queue.mutex);
        auto it = queue.files.find(path);
        if (it == queue.files.end()) return;
        snapshot = std::move(it->second);
        queue.files.erase(it);
    }
    const bool written = AtomicFile::Write(path, snapshot.bytes);
    if (snapshot.landed) snapshot.landed(written);
}

}  // namespace

void FileWriteQueue::Post(const std::string& path, std::string bytes, Landed landed) {
    BackgroundJobs& lane = BackgroundJobs::Storage();
    if (!lane.threaded()) {
        const bool written = AtomicFile::Write(path, bytes);
        if (landed) landed(written);
        return;
    }
    bool first;
    {
        Waiting& queue = Queue();
        std::lock_guard lock(queue.mutex);
        auto [it, added] = queue.files.try_emplace(path);
        it->second = Snapshot{std::move(bytes), std::move(landed)};
        first = added;
    }
    if (first) lane.Post([path] { WriteWaiting(path); });
}

void FileWriteQueue::Drain() { BackgroundJobs::Storage().Drain(); }

}  // namespace ct
