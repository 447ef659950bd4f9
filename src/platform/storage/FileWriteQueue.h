#pragma once
// The player's files written off the frame. A frame that saves (a level's end, a purchase, a
// setting) only encodes the new content and hands it over; the storage lane writes it whole
// with AtomicFile, so a busy or a slow disk never holds up a frame.
//
// - Writes of one file land in the order they were posted. A snapshot still waiting when a newer
//   one of the same file arrives is dropped: the newer holds everything the older did.
// - Whatever reads a player's file back (AtomicFile::ReadWhole: loading, tests, tools) drains
//   first, and the clean exit drains before the process ends, so nothing written is lost. A kill
//   between the frame and the write loses that last change, as a kill just before it would;
//   AtomicFile keeps every file whole, the old content or the new.
// - Where the lane has no thread (the browser), the write is made at once, inside Post: the
//   page's store is then up to date whenever the page may go away.
#include <functional>
#include <string>

namespace ct {

class FileWriteQueue {
public:
    // Runs on the storage lane once the write is done: true when it landed, false when it
    // failed (AtomicFile has logged the reason). Never for a snapshot that a newer one replaced.
    using Landed = std::function<void(bool written)>;

    // Hands the whole new content of the file at path to the storage lane and returns.
    static void Post(const std::string& path, std::string bytes, Landed landed = {});

    // Returns once every write posted so far has landed or failed. Not from a Landed call.
    static void Drain();
};

}  // namespace ct
