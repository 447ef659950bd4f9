#include "platform/storage/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/storage/BrowserStorage.h"
#include "platform/storage/FileWriteQueue.h"

namespace ct {
namespace {

std::atomic<bool> g_crashBeforeRename{false};

std::string ErrorText(int error) { return std::strerror(error); }

bool WriteAll(int fd, std::string_view bytes, int& error) {
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

// The rename itself lives in the directory entry; syncing the directory makes it survive a
// power cut too. A failure here is not worth failing the write for: the data is in place.
void SyncDirectoryOf(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A file name without a folder lives in the working directory. (Assigning "." to the
    // string instead trips a false -Wrestrict warning of g++ 12 at -O3.)
    const char* dir = parent.empty() ? "." : parent.c_str();
    int fd = ::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string AtomicFile::TempPathFor(const std::string& path) { return path + ".tmp"; }

void AtomicFile::SimulateCrashBeforeRename(bool on) { g_crashBeforeRename = on; }

bool AtomicFile::Write(const std::string& path, std::string_view bytes) {
    // A write made here, off the storage lane (a tool's, a test's), comes after the ones waiting
    // there: an older snapshot landing later would undo it. On the lane this returns at once.
    FileWriteQueue::Drain();
    const std::string temp = TempPathFor(path);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        LogLine("Could not write ", path, ": cannot create ", temp, ": ", ErrorText(errno));
        return false;
    }
    int error = 0;
    const char* step = nullptr;
    if (!WriteAll(fd, bytes, error)) step = "write";
    else if (::fsync(fd) != 0) { error = errno; step = "flush"; }
    if (::close(fd) != 0 && !step) { error = errno; step = "close"; }
    if (step) {
        LogLine("Could not write ", path, ": ", step, " of ", temp, " failed: ", ErrorText(error));
        ::unlink(temp.c_str());
        return false;
    }
    if (g_crashBeforeRename) return false;
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        LogLine("Could not write ", path, ": rename from ", temp, " failed: ", ErrorText(errno));
        ::unlink(temp.c_str());
        return false;
    }
    SyncDirectoryOf(path);
    BrowserStorage::Flush();
    return true;
}

AtomicFile::ReadResult AtomicFile::ReadWhole(const std::string& path) {
    using Outcome = ReadResult::Outcome;
    // A write of this file may still be on its way: what is read back is the last one made.
    FileWriteQueue::Drain();
    ReadResult result;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result.outcome = errno == ENOENT ? Outcome::Missing : Outcome::Unreadable;
        result.error = ErrorText(errno);
        return result;
    }
    char buffer[8192];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            result.outcome = Outcome::Unreadable;
            result.error = ErrorText(errno);
            result.bytes.clear();
            ::close(fd);
            return result;
        }
        if (got == 0) break;
        result.bytes.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    result.outcome = Outcome::Read;
    return result;
}

std::optional<std::string> AtomicFile::Read(const std::string& path, std::string* error) {
    ReadResult read = ReadWhole(path);
    if (read.outcome == ReadResult::Outcome::Read) return std::move(read.bytes);
    if (error) *error = read.error;
    return std::nullopt;
}

}  // namespace ct
