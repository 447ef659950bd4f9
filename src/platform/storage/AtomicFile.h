#pragma once
// Whole-file writes that never leave a broken file behind. The bytes go to "<path>.tmp" in the
// same directory, are flushed to the disk, and the temporary file is then renamed over the old
// one; a crash at any point leaves either the old file or the new one, whole. A stray .tmp from
// an earlier crash is simply overwritten by the next write.
#include <optional>
#include <string>
#include <string_view>

namespace ct {

class AtomicFile {
public:
    // Replaces the file at path with bytes, on the caller's thread, after every write still
    // waiting on the storage lane (FileWriteQueue). On failure logs the reason, removes the
    // temporary file and returns false; the old file is untouched.
    static bool Write(const std::string& path, std::string_view bytes);

    // What reading a whole file gave. Only a file that is not there is Missing (a first start
    // for the player's files); any other failure (no permission, a directory, an I/O error) is
    // Unreadable: the file may hold the player's data, so it must never be written over.
    // Writes still on the storage lane (FileWriteQueue) land first: what is read is the last
    // write made.
    struct ReadResult {
        enum class Outcome { Read, Missing, Unreadable } outcome = Outcome::Missing;
        std::string bytes;  // Read: the whole content
        std::string error;  // Missing, Unreadable: the system's reason
    };
    static ReadResult ReadWhole(const std::string& path);

    // The whole content of a file, or nothing when it cannot be read (error says why; a missing
    // file reads as "No such file or directory").
    static std::optional<std::string> Read(const std::string& path, std::string* error = nullptr);

    // The temporary file that Write uses for path.
    static std::string TempPathFor(const std::string& path);

    // Tests: when on, Write stops after the temporary file is complete and before the rename,
    // as if the process died there, and returns false.
    static void SimulateCrashBeforeRename(bool on);
};

}  // namespace ct
